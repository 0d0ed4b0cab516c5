// UiEvent: the listeners of a widget's event (a button's click, a text field's change).
//
// Two kinds of listener, called in this order:
//   - bound in the scene set-up (bindInScene): a target component and an operation on it. They
//     belong to the scene data: they are copied with the widget (the target follows the copy
//     when it lies inside the copied hierarchy) and removeCodeListeners leaves them alone. A
//     bound listener whose target is missing (destroyed) is skipped with a warning.
//   - added by code (add): plain functions. They are not copied with the widget, and
//     removeCodeListeners removes them all.
// Each listener runs guarded: a failure is logged as an error and the next listener still
// runs. Listeners added or removed during an invocation take effect from the next one.
// Cost: one function call per listener.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    // Copies keep the scene-bound listeners only.
    UiEvent(const UiEvent& other) : bound_(other.bound_) {}
    UiEvent& operator=(const UiEvent& other) {
        bound_ = other.bound_;
        code_.clear();
        return *this;
    }

    void add(Listener listener) {
        if (listener) code_.push_back(std::move(listener));
    }
    void removeCodeListeners() { code_.clear(); }

    // A scene-set-up binding: `method` of `target`, e.g. bindInScene(starter,
    // &StartButtonScript::OnStartButtonClicked).
    template <class T>
    void bindInScene(T& target, void (T::*method)(Args...)) {
        bound_.push_back(
            Bound{Ref<Component>(static_cast<Component&>(target)),
                  [method](Component& c, Args... args) { (static_cast<T&>(c).*method)(args...); }});
    }
    // An event with arguments bound to an operation that takes none (a change event bound to
    // a refresh).
    template <class T>
    requires(sizeof...(Args) > 0) void bindInScene(T& target, void (T::*method)()) {
        bound_.push_back(Bound{Ref<Component>(static_cast<Component&>(target)),
                               [method](Component& c, Args...) { (static_cast<T&>(c).*method)(); }});
    }
    // A binding to any operation that takes the target (held by a handle) and the arguments.
    void bindInScene(Component& target, std::function<void(Component&, Args...)> call) {
        bound_.push_back(Bound{Ref<Component>(target), std::move(call)});
    }

    int codeListenerCount() const { return static_cast<int>(code_.size()); }
    int sceneListenerCount() const { return static_cast<int>(bound_.size()); }

    void invoke(Args... args) const {
        std::vector<Bound> bound = bound_;
        std::vector<Listener> code = code_;
        for (const Bound& b : bound) {
            Component* target = b.target.get();
            if (!target) {
                Log::warning("UiEvent: a listener bound in the scene has a missing target and is skipped");
                continue;
            }
            World::guarded("listener", [&] { b.call(*target, args...); });
        }
        for (const Listener& l : code) World::guarded("listener", [&] { l(args...); });
    }

  private:
    struct Bound {
        Ref<Component> target;
        std::function<void(Component&, Args...)> call;
    };
    std::vector<Bound> bound_;
    std::vector<Listener> code_;
};

}  // namespace engine

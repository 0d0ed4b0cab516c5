/*
 * Registers a scene whose stored function, run when the scene is built, places a ground box and
 * one stick figure in the given store. It needs no templates or game components.
 */
#include "content/TestScene.h"

#include "engine/render/Shape.h"

namespace content {

void registerTestScene(engine::World& world) {
    world.registerScene({kTestSceneName, "Scenes/Test", [](engine::ObjectStore& store) {
                             auto& ground = store.createObject("Ground");
                             // The box is centred on its position, so at 0.5 high its top lies at
                             // y = 0, the figure's height, and it runs from z = -10 to 30.
                             ground.setLocalPosition({0, -0.25f, 10});
                             auto& groundShape = ground.addComponent<engine::Shape>(
                                 engine::ShapeKind::Box, kTestGroundColor, engine::Vec3{6, 0.5f, 40});
                             groundShape.drawLayer = -1;

                             auto& figure = store.createObject("Stickman");
                             figure.setLocalPosition({0, 0, 2});
                             figure.addComponent<engine::Shape>(engine::ShapeKind::StickFigure,
                                                                kTestFigureColor,
                                                                engine::Vec3{0.5f, 1.5f, 0.5f});
                         }});
}

}  // namespace content

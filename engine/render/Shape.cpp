/*
 * Gives each shape kind a fixed name; a value outside the enumerators matches no case and comes
 * out as "Unknown".
 */
#include "engine/render/Shape.h"

namespace engine {

const char* enumName(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box:
            return "Box";
        case ShapeKind::Cylinder:
            return "Cylinder";
        case ShapeKind::StickFigure:
            return "StickFigure";
        case ShapeKind::GroundQuad:
            return "GroundQuad";
    }
    return "Unknown";
}

}  // namespace engine

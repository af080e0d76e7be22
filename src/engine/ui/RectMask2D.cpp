#include "engine/ui/RectMask2D.h"

namespace Engine {

GW_REGISTER_COMPONENT(RectMask2D)

}  // namespace Engine

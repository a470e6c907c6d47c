#include "effect/lettora.h"

namespace lettora {

Lettora::Lettora()
{
    declareControls();
}

bool Lettora::onInitGL()
{
    return true;
}

void Lettora::onDeInitGL()
{
}

void Lettora::onRender(const fx::FrameInfo&)
{
}

} // namespace lettora

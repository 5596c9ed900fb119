/*
 * Forwards reference counting to the owner for as long as one exists, so holding a texture level
 * keeps its whole texture alive.
 */
#include "platform/gpu/device.h"

namespace platform::gpu {

uint32_t Object::add_ref()
{
    if (owner_ != nullptr)
        return owner_->add_ref();
    return ++references_;
}

uint32_t Object::release()
{
    if (owner_ != nullptr)
        return owner_->release();
    const uint32_t left = --references_;
    if (left == 0)
        delete this;
    return left;
}

}  // namespace platform::gpu

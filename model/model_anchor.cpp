/*
 * Frees the anchor at whichever comes last, the final release or the tree's detach, and shares one
 * anchor between a node and those direct children that are not marked as attached.
 */
#include "model/model_anchor.h"

#include <new>

#include "core/diagnostics.h"
#include "model/dv_model.h"

void ModelAnchor::release()
{
    --count;
    if (count <= 0 && model == nullptr)
        delete this;
}

void ModelAnchor::detach()
{
    model = nullptr;
    if (count <= 0)
        delete this;
}

void dvModel::useAnchor()
{
    if (anchor == nullptr) {
        anchor = new (std::nothrow) ModelAnchor(this);
        if (anchor == nullptr)
            alloc_failed(".\\dvModel", __LINE__);
    }
    for (int i = 0; i < childCount; ++i) {
        if (children[i] != nullptr && childAttached[i] == 0)
            children[i]->anchor = anchor;
    }
}

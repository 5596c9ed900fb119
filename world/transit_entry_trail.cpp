// A craft's trail of smoke and fire while it enters a planet's atmosphere, drawn from the cockpit
// node of its model.
#include "objects/dynamic.h"

#include "model/dv_model.h"

void dynamic::entry_trail_on()
{
    if ((fx_flags & FX_TRANSITION) != 0)
        return;
    fx_flags |= FX_TRANSITION;
    if (dvModel* const model = get_model_instance())
        model->startContrail();
}

void dynamic::entry_trail_off()
{
    if ((fx_flags & FX_TRANSITION) == 0)
        return;
    fx_flags = static_cast<uint8_t>(fx_flags & ~FX_TRANSITION);
    // A model dropped since the trail started took its trail with it.
    if (model_instance != nullptr)
        model_instance->stopContrail();
}

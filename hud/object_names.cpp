#include "hud/object_names.h"

#include "core/object_types.h"
#include "objects/dynamic.h"

// TODO(stand-in): labels and their race and caste prefixes are not built yet; the object's type
// name stands for it, an empty text when the type has none.
const char* object_display_name(const dynamic* object)
{
    if (object == nullptr || object_type_files == nullptr || object->objdef_index < 0 ||
        object->objdef_index >= object_type_count || object_type_files[object->objdef_index].display_name == nullptr)
        return "";
    return object_type_files[object->objdef_index].display_name;
}

// TODO(stand-in): labels are not built yet, so there is no prefix to leave out: the display name
// answers.
const char* object_short_name(const dynamic* object)
{
    return object_display_name(object);
}

// TODO(stand-in): the model-name table is not built yet; no object has display flags.
uint32_t object_display_flags(const dynamic* object)
{
    (void)object;
    return 0;
}

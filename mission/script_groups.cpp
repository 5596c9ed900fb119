/*
 * Keeps one word of flag bits for each group id and reaches it in two ways: by the group id alone,
 * or by a script id seen from a context object. Both ways end in script_groups_word, which gives
 * null outside the group range, so that setting and clearing then do nothing and testing gives 0.
 */
#include "mission/script_groups.h"

#include "mission/script_ids.h"
#include "objects/dynamic.h"

int32_t script_group_flags[script_group_flag_words] = {};

namespace {

int32_t* script_groups_word(int id)
{
    if (id < SCRIPT_ID_GROUP_FIRST || id > SCRIPT_ID_GROUP_LAST)
        return nullptr;
    // Id 2048 gives index 0 and id 4095 gives index 2047, the last word.
    return &script_group_flags[id - SCRIPT_ID_GROUP_FIRST];
}

// The word a script id stands for; null when it names no group.
int32_t* script_groups_word_of(const dynamic* context, int id)
{
    // A group id is taken as it stands, so its flags work even while no live object carries it.
    if (int32_t* const word = script_groups_word(id))
        return word;
    const dynamic* const object = script_find_object(context, id);
    if (object == nullptr || (object->flags & DYN_FLAG_LIVE) == 0)
        return nullptr;
    return script_groups_word(object->get_script_id());
}

}  // namespace

void script_group_flags_set(int32_t bits, int id)
{
    if (int32_t* const word = script_groups_word(id))
        *word |= bits;
}

void script_group_flags_clear(int32_t bits, int id)
{
    if (int32_t* const word = script_groups_word(id))
        *word &= ~bits;
}

int32_t script_group_flags_test(int32_t bits, int id)
{
    const int32_t* const word = script_groups_word(id);
    return word != nullptr ? *word & bits : 0;
}

void script_flags_set(int32_t bits, const dynamic* context, int id)
{
    if (int32_t* const word = script_groups_word_of(context, id))
        *word |= bits;
}

void script_flags_clear(int32_t bits, const dynamic* context, int id)
{
    if (int32_t* const word = script_groups_word_of(context, id))
        *word &= ~bits;
}

int32_t script_test_flag(int32_t bits, const dynamic* context, int id)
{
    const int32_t* const word = script_groups_word_of(context, id);
    return word != nullptr ? *word & bits : 0;
}

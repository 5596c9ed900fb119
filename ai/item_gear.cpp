/*
 * Shows what a person carries by hanging item models on named nodes of the body model. attachGear
 * works out each place anew from the carried items, the item in the hands and the device mode, so
 * it can be called after any change and on each update. It uses the second model of each pair,
 * which can hang in one place at a time; the hip and back are therefore settled before the hand. A
 * body that lacks a node skips that place.
 */
#include "ai/item_manager.h"

#include <cstring>

#include "model/dv_model.h"

namespace {

constexpr int gear_first_side_arm = 1;
constexpr int gear_last_side_arm = 4;
constexpr int gear_first_long_arm = 5;
constexpr int gear_last_long_arm = 23;
constexpr float gear_holster_offset = 0.01f;

// Hangs the model on the node unless it already hangs there; whatever else hung there comes off.
void gear_put(dvModel& node, dvModel* model)
{
    // A node carries one piece of gear, as child 0. Leaving the right model alone makes repeated
    // calls cheap.
    dvModel* const hung = node.getChild(0);
    if (hung == model)
        return;
    if (hung != nullptr)
        node.detachChild(hung);
    node.attachChild(model);
}

void gear_take_off(dvModel& node)
{
    // Detaching does not delete: the models belong to dvItemMgr, which frees them in freeModels.
    if (dvModel* const hung = node.getChild(0))
        node.detachChild(hung);
}

bool gear_side_arm(int kind)
{
    return kind >= gear_first_side_arm && kind <= gear_last_side_arm;
}

bool gear_long_arm(int kind)
{
    return kind >= gear_first_long_arm && kind <= gear_last_long_arm;
}

// How far a long arm on the back moves out for what else the back carries.
float gear_back_shift(const char* jetpack_mesh, bool jetpack, bool backpack)
{
    // The jetpack decides before the backpack does. The mesh name is compared without regard to
    // case, and a missing or different name gives the small shift of -0.01.
    if (jetpack) {
        if (jetpack_mesh != nullptr && (strcasecmp(jetpack_mesh, "jetpack") == 0 || strcasecmp(jetpack_mesh, "jetpack2") == 0))
            return -0.05f;
        if (jetpack_mesh != nullptr && strcasecmp(jetpack_mesh, "jetpack3") == 0)
            return -0.15f;
        return -0.01f;
    }
    return backpack ? -0.05f : 0.0f;
}

}  // namespace

void dvItemMgr::attachGear()
{
    // Before set-up there are no item models to hang.
    if (body_model_ == nullptr || models_[0][0] == nullptr)
        return;
    if (dvModel* const head = body_model_->findNode("~Headgear")) {
        // The helmet model is on the head just while the device is switched on; mode -1 means off.
        if (deviceMode() != -1 && head->getChild(0) == nullptr)
            head->attachChild(models_[ITEM_KIND_HELMET][1]);
        else if (deviceMode() == -1)
            gear_take_off(*head);
    }
    if (dvModel* const wrist = body_model_->findNode("~wristlaser")) {
        if (has(ITEM_KIND_WRIST))
            gear_put(*wrist, models_[ITEM_KIND_WRIST][1]);
        else
            gear_take_off(*wrist);
    }
    if (dvModel* const hip = body_model_->findNode("~rholsterhip")) {
        // With no side arm in the hands, the holster shows the carried one with the lowest kind:
        // of 2 and 4 it is 2.
        if (!gear_side_arm(current_) && hip->getChild(0) == nullptr) {
            for (int kind = gear_first_side_arm; kind <= gear_last_side_arm; ++kind) {
                if (!has(kind))
                    continue;
                models_[kind][1]->setPosition(dvVector(gear_holster_offset, 0.0f, 0.0f));
                hip->attachChild(models_[kind][1]);
                break;
            }
        } else if (gear_side_arm(current_) && hip->getChild(0) != nullptr) {
            gear_take_off(*hip);
            // Takes back the holster offset, since this same model is about to hang in the hand.
            models_[current_][1]->setPosition(dvVector(0.0f, 0.0f, 0.0f));
        }
    }
    if (dvModel* const back = body_model_->findNode("~weaponback")) {
        int candidate = -1;
        // Searches downwards, so the highest carried kind that is not in the hands goes on the
        // back. With 7, 12 and 20 carried and 20 in the hands, that is 12.
        for (int kind = gear_last_long_arm; kind >= gear_first_long_arm && candidate < 0; --kind)
            if (kind != current_ && has(kind))
                candidate = kind;
        // With a long arm in the hands, an unchanged candidate also comes off here and is hung
        // again below, so its position follows the jetpack and backpack carried now.
        if (gear_long_arm(current_) && (candidate < 0 || candidate == worn_long_arm_)) {
            gear_take_off(*back);
            worn_long_arm_ = -1;
        }
        if (candidate >= 0) {
            worn_long_arm_ = candidate;
            // A model has one place: the one drawn into the hands comes off the back for the next.
            if (back->getChild(0) != models_[candidate][1]) {
                gear_take_off(*back);
                const bool jetpack = has(ITEM_KIND_JETPACK);
                const bool backpack = has(ITEM_KIND_BACKPACK);
                // The position of the pair's first model is the starting point. Only x is shifted:
                // a backpack without a jetpack moves it by -0.05. The height is kept just when
                // something else is on the back.
                dvVector at = models_[candidate][0]->getPosition();
                at.x += gear_back_shift(models_[ITEM_KIND_JETPACK][0]->getMeshName(), jetpack, backpack);
                if (!jetpack && !backpack)
                    at.y = 0.0f;
                at.z = 0.0f;
                models_[candidate][1]->setPosition(at);
                models_[candidate][1]->setRotation(dvVector(0.0f, 90.0f, 0.0f));
                back->attachChild(models_[candidate][1]);
            }
        }
    }
    if (dvModel* const item_back = body_model_->findNode("~itemback")) {
        if (has(ITEM_KIND_JETPACK)) {
            if (item_back->getChild(0) == nullptr)
                item_back->attachChild(models_[ITEM_KIND_JETPACK][1]);
        } else {
            // The jetpack leaves first, so the backpack can take the freed node within the same
            // call. While a jetpack is carried, no backpack is newly hung.
            if (item_back->getChild(0) == models_[ITEM_KIND_JETPACK][1])
                gear_take_off(*item_back);
            if (has(ITEM_KIND_BACKPACK) && item_back->getChild(0) == nullptr)
                item_back->attachChild(models_[ITEM_KIND_BACKPACK][1]);
            else if (!has(ITEM_KIND_BACKPACK) && item_back->getChild(0) == models_[ITEM_KIND_BACKPACK][1])
                gear_take_off(*item_back);
        }
    }
    if (dvModel* const hand = body_model_->findNode("~rweapon")) {
        // Empty hands and the kinds from the helmet device up to 33 show nothing. A thrown item
        // disappears from the hand once its carried count reaches 0.
        const bool hung = current_ > ITEM_KIND_WRIST && (current_ < ITEM_KIND_HELMET || current_ > 33) &&
                          (!item_kind_thrown(current_) || carried_[current_][0] > 0);
        if (hung)
            gear_put(*hand, models_[current_][1]);
        else
            gear_take_off(*hand);
    }
}

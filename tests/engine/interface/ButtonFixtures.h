// ButtonFixtures: interface buttons over the small game of the scene tests: an interface that
// records what its buttons ask of it and checks their conditions as a run-time interface does,
// conditions and button actions made through the object model, and a scene host that finds the
// buttons for the animation list.
#pragma once

#include "engine/scene/SceneFixtures.h"

#include "data/game/kinds/display/TButton.h"
#include "engine/interface/TInterfaceBase.h"
#include "engine/interface/TRuntimeButton.h"

#include <algorithm>
#include <vector>

namespace buttontest {

using namespace scenetest;

// Shows each of its buttons while its condition holds, as the interface's check of its buttons
// does; answers the item-slot question with the slot the test gives.
class TFakeInterface : public TInterfaceBase
{
public:
    void UpdateButtonConditions(bool refreshHover) override
    {
        fUpdates.push_back(refreshHover);
        for (TRuntimeButton* button : fButtons)
            button->SetActive(TButton(*button).IsConditionMet());
    }
    TDisplayObject* FindItemSlotOf(const TItemDisplay& display) override
    {
        return &display == fShownItem ? fSlot : nullptr;
    }

    std::vector<TRuntimeButton*> fButtons;
    std::vector<bool> fUpdates;
    const TItemDisplay* fShownItem = nullptr;
    TDisplayObject* fSlot = nullptr;
};

// The scene world whose display objects are the ones the test registers (the animation list tells
// a button of its animations through them).
class TButtonWorld : public TSceneWorld
{
public:
    TDisplayObject* FindDisplayObject(const TBrelloquinObject& object) override
    {
        const auto found = std::find_if(fDisplays.begin(), fDisplays.end(),
                                        [&](TDisplayObject* display) { return *display == object; });
        return found == fDisplays.end() ? nullptr : *found;
    }

    // A button of the interface "Verbs" of that ButtonType.
    TBrelloquinObject MakeButton(const wxString& name, int type)
    {
        const TBrelloquinObject button = fGame.Create(eButtons, fInterface, XN_InterfaceButtons, name);
        button.SetInt(XN_ButtonType, type, false);
        return button;
    }
    // A variable condition.
    TBrelloquinObject MakeLeaf(const wxString& name, bool value)
    {
        const TBrelloquinObject condition = fGame.Create(eConditions, fScene, XN_SceneConditions, name);
        condition.SetBool(XN_ConditionIsVariable, true, false);
        condition.SetBool(XN_ConditionValue, value, false);
        return condition;
    }
    // A condition joining two others (either may be empty) with and (operator 0) or or (1).
    TBrelloquinObject MakeCombined(const wxString& name, int op, const TBrelloquinObject& first,
                                   const TBrelloquinObject& second)
    {
        const TBrelloquinObject condition = fGame.Create(eConditions, fScene, XN_SceneConditions, name);
        condition.SetBool(XN_ConditionIsVariable, false, false);
        condition.SetInt(XN_ConditionOperator, op, false);
        condition.SetLink(XN_ConditionCondition1, first, false);
        condition.SetLink(XN_ConditionCondition2, second, false);
        return condition;
    }
    // An action of the button's ButtonActions of that execution type.
    TBrelloquinObject AddButtonAction(const TBrelloquinObject& button, const wxString& name, int type)
    {
        return AddAction(button, XN_ButtonActions, name, type);
    }

    std::vector<TDisplayObject*> fDisplays;
};

} // namespace buttontest

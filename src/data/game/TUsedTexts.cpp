// TUsedTexts: the walk over the game that collects the texts it shows.
#include "data/game/TUsedTexts.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TObjectList.h"

#include <unordered_set>

namespace {

// Appends each text it reaches to the caller's list, in walk order; only dialogs are remembered,
// by target pointer in fDialogsSeen, so dialogs that link to each other cannot loop forever.
class TTextWalk
{
public:
    explicit TTextWalk(TObjectList& out) : fOut(out) {}

    // The text once when some language of it has a wording.
    void UsedText(const TBrelloquinObject& text)
    {
        if (text.IsEmpty())
            return;
        TObjectList languages;
        text.GetLinks(XN_TextAll, true, languages);
        for (const auto& language : languages)
            if (!language->GetString(XN_TextLanguageText).empty()) {
                fOut.PushBack(text);
                // Returning at the first non-empty wording adds the text once, however many
                // languages have one, and a text whose wordings are all empty is not added.
                return;
            }
    }

    void ActionTexts(const TBrelloquinObject& action)
    {
        if (action.IsEmpty())
            return;
        TObjectList parts;
        action.GetLinks(XN_ActionActionParts, true, parts);
        for (const auto& part : parts) {
            const TBrelloquinObject& linked = part->GetLink(XN_ActionPartLink);
            // Only parts that link into the texts table count; parts that link to other tables are
            // passed over.
            if (!linked.IsEmpty() && linked.GetId().fTableId == eTexts)
                fOut.PushBack(linked);
        }
    }

    void ActionTextsOfList(const TBrelloquinObject& owner, int fieldId, bool byName)
    {
        TObjectList actions;
        // With byName the actions go in name order; otherwise they keep the order GetLinks gives
        // for the field.
        if (byName)
            SortedByName(owner, fieldId, actions);
        else
            owner.GetLinks(fieldId, false, actions);
        for (const auto& action : actions)
            ActionTexts(*action);
    }

    // A dialog reached again through the parts that follow it is not walked again.
    void DialogTexts(const TBrelloquinObject& dialog)
    {
        // The insert fails for a dialog already walked since the last StartDialogWalk, which ends
        // cycles through next-dialog links and skips dialogs shared within one walk.
        if (dialog.IsEmpty() || !fDialogsSeen.insert(dialog.GetTarget()).second)
            return;
        TObjectList parts;
        dialog.GetLinks(XN_DialogDialogParts, true, parts);
        for (const auto& part : parts) {
            // Each part adds up to three texts, without the wording check that UsedText makes.
            for (int field : {XN_DialogPartText, XN_DialogPartAltText, XN_DialogPartAnswerText}) {
                const TBrelloquinObject& text = part->GetLink(field);
                if (!text.IsEmpty())
                    fOut.PushBack(text);
            }
            // The next dialog is walked before this part's action, so its texts come first in the
            // output.
            DialogTexts(part->GetLink(XN_DialogPartNextDialog));
            ActionTexts(part->GetLink(XN_DialogPartAction));
        }
    }

    // Called before each top-level dialog, so a dialog reached from two of a character's dialogs
    // is listed under each of them.
    void StartDialogWalk() { fDialogsSeen.clear(); }

    static void SortedByName(const TBrelloquinObject& owner, int fieldId, TObjectList& objects)
    {
        owner.GetLinks(fieldId, true, objects);
        objects.Sort(CompareObjectsByName);
    }

private:
    TObjectList& fOut;
    std::unordered_set<const TBrelloquinObject*> fDialogsSeen;
};

} // namespace

void TUsedTexts::GetUsedObjects(const TBrelloquin& game, int tableId, TObjectList& out, bool sortByOrder)
{
    // Any table other than texts is copied whole, in the order GetObjects gives.
    if (tableId != eTexts) {
        TObjectList objects;
        game.GetObjects(tableId, objects, sortByOrder);
        for (const auto& object : objects)
            out.PushBack(*object);
        return;
    }
    TBrelloquinObject gameObject;
    game.GetGameObject(gameObject);
    // A game with this name takes its texts straight from the scene links that point into the
    // texts table, with no walk.
    if (gameObject.GetName() == "##TEXTS") {
        TObjectList links;
        gameObject.GetLinks(XN_GameSceneLinks, true, links);
        for (const auto& link : links)
            if (link->GetId().fTableId == eTexts)
                out.PushBack(*link);
        return;
    }

    // Texts are added in this order: scene objects and scene actions, items, comment sets,
    // characters with their dialogs, game actions, buttons, interfaces.
    TTextWalk walk(out);
    TObjectList scenes;
    TTextWalk::SortedByName(gameObject, XN_GameSceneLinks, scenes);
    for (const auto& scene : scenes) {
        TObjectList objects;
        TTextWalk::SortedByName(*scene, XN_SceneObjects, objects);
        for (const auto& object : objects) {
            walk.UsedText(object->GetLink(XN_ObjectName));
            walk.ActionTextsOfList(*object, XN_ObjectActions, true);
        }
        walk.ActionTextsOfList(*scene, XN_SceneActions, true);
    }

    TObjectList items;
    TTextWalk::SortedByName(gameObject, XN_GameItems, items);
    for (const auto& item : items) {
        walk.UsedText(item->GetLink(XN_ObjectName));
        walk.ActionTextsOfList(*item, XN_ObjectActions, true);
    }

    TObjectList commentSets;
    game.GetObjects(eCommentSets, commentSets, false);
    for (const auto& commentSet : commentSets) {
        TObjectList entries;
        commentSet->GetLinks(XN_CommentSetEntries, true, entries);
        TObjectList texts;
        for (const auto& entry : entries)
            texts.PushBack(entry->GetLink(XN_CommentSetEntryText));
        // Within each comment set the texts go in name order, not in entry order.
        texts.Sort(CompareObjectsByName);
        for (const auto& text : texts)
            out.PushBack(*text);
    }

    TObjectList characters;
    TTextWalk::SortedByName(gameObject, XN_GameCharacterLinks, characters);
    for (const auto& character : characters) {
        walk.UsedText(character->GetLink(XN_CharacterName));
        walk.ActionTextsOfList(*character, XN_CharacterActions, true);
        TObjectList dialogs;
        TTextWalk::SortedByName(*character, XN_CharacterDialogs, dialogs);
        for (const auto& dialog : dialogs) {
            walk.StartDialogWalk();
            walk.DialogTexts(*dialog);
        }
    }

    walk.ActionTextsOfList(gameObject, XN_GameActions, true);
    // The game's fixed actions follow its action list, in the order of this list of fields.
    for (int field : {XN_GameStartAction, XN_GameRightClickAction, XN_GameLeftDblClickAction, XN_GameLeftHoldAction,
                      XN_GameLeftHoldingAction})
        walk.ActionTexts(gameObject.GetLink(field));

    TObjectList buttons;
    game.GetObjects(eButtons, buttons, true);
    // The buttons are fetched sorted and then sorted again by name, so name order decides; the
    // interfaces below are handled the same way.
    buttons.Sort(CompareObjectsByName);
    for (const auto& button : buttons) {
        walk.UsedText(button->GetLink(XN_ButtonName));
        // Button actions keep their link order, unlike the other action lists, which are sorted by
        // name.
        walk.ActionTextsOfList(*button, XN_ButtonActions, false);
    }

    TObjectList interfaces;
    game.GetObjects(eInterfaces, interfaces, true);
    interfaces.Sort(CompareObjectsByName);
    // From each interface only the texts of its leave action are taken.
    for (const auto& interface : interfaces)
        walk.ActionTexts(interface->GetLink(XN_InterfaceLeaveAction));
}

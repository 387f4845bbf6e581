// TGameUpgrade: the version steps (mostly renumbered action-part commands and operands), the
// repairs of every load and the game checks.
#include "data/game/TGameUpgrade.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/display/TAnimation.h"
#include "data/model/TBrelloquin.h"
#include "data/model/TClipboard.h"
#include "data/game/kinds/core/TClipboardRoot.h"
#include "data/model/TDataGroup.h"
#include "data/game/kinds/story/TDialogPart.h"
#include "data/model/TObjectList.h"
#include "data/model/TTableClass.h"
#include "data/game/kinds/core/TValue.h"

#include <wx/log.h>

#include <unordered_set>
#include <vector>

namespace {

// A link value taken out of its field without deleting what it owned.
struct TLinkValue
{
    // Empty when the field held no object.
    TBrelloquinObject target;
    // The link was the owning (parent) link, so PutLink must make the new holder the owner.
    bool owned = false;
    // IsAny held for the link; PutLink restores that state instead of any target.
    bool any = false;
};

// When the field has no link slot, returns the default value (empty, not owned, not any), which
// PutLink turns into a cleared field. Otherwise the field is left empty afterwards.
TLinkValue TakeLink(const TBrelloquinObject& holder, int fieldId)
{
    TLinkValue value;
    void* slot = holder.GetValue(fieldId, ftLink);
    if (!slot)
        return value;
    TLink& link = AsLink(slot);
    value.any = link.IsAny();
    value.owned = link.IsParentLink();
    value.target = link.GetObject();
    // Without the owning flag, clearing the field leaves the object alive.
    link.SetParentLink(false);
    holder.ClearLink(fieldId, false);
    return value;
}

// Stores a link value; an owned object gets the holder as its owner (the owning link records it,
// unless it is refused: then the object keeps the owner it has).
void PutLink(const TBrelloquinObject& holder, int fieldId, const TLinkValue& value)
{
    // Branch order matters: "any" wins over a target, an empty target clears the field, an owned
    // target goes through AddLink, and anything else is a plain reference.
    if (value.any) {
        holder.SetLinkAny(fieldId, false);
    } else if (value.target.IsEmpty()) {
        holder.ClearLink(fieldId, false);
    } else if (value.owned) {
        holder.AddLink(fieldId, &value.target, false);
    } else {
        holder.SetLink(fieldId, value.target, false);
    }
}

// Replaces non-overlapping matches from left to right; for example, "a<br>b<br>" becomes
// "a<br/>b<br/>", and "aaa" with "aa" replaced by "X" becomes "Xa". An empty search returns the
// text unchanged, since find would match at every position and the loop would never end.
wxString ReplaceAll(const wxString& text, const wxString& search, const wxString& replacement)
{
    if (search.empty())
        return text;
    wxString result;
    size_t from = 0;
    for (size_t at = text.find(search); at != wxString::npos; at = text.find(search, from)) {
        result += text.substr(from, at - from);
        result += replacement;
        from = at + search.length();
    }
    return result + text.substr(from);
}

int TableOf(const TBrelloquinObject& object)
{
    // Returns -2 for an empty handle instead of reading its id.
    return object.IsEmpty() ? -2 : object.GetId().fTableId;
}

TBrelloquinObject ParentOf(const TBrelloquinObject& object)
{
    TBrelloquinObject parent;
    object.GetParent(parent);
    return parent;
}

// Holds the database and the game object handle, fetched once. Each step edits the database in
// place through them.
class TUpgrader
{
public:
    explicit TUpgrader(TBrelloquin& database) : fDb(database) { fDb.GetGameObject(fGame); }

    bool Run(int fileVersion, bool skipGameChecks);

private:
    // A list taken at the time of the call, so objects created while a loop runs over it are not
    // visited by that loop.
    TObjectList All(int tableId) const
    {
        TObjectList objects;
        fDb.GetObjects(tableId, objects, false);
        return objects;
    }
    TBrelloquinObject Create(int tableId, const TBrelloquinObject& parent, int fieldId)
    {
        TBrelloquinObject object;
        fDb.CreateObject(object, tableId, parent, fieldId);
        return object;
    }

    // StepBelowN runs only for files whose version is below N, in ascending order; a version-99
    // file runs all fifteen steps, and each step sees what the earlier ones wrote.
    void StepBelow100();
    void StepBelow101();
    void StepBelow102();
    void StepBelow103();
    void StepBelow104();
    void StepBelow105();
    void StepBelow106();
    void StepBelow107();
    void StepBelow108();
    void StepBelow109();
    void StepBelow110();
    void StepBelow111();
    void StepBelow112();
    void StepBelow113();
    void StepBelow114();
    void MigrateInterfaces(const TBrelloquinObject& main, const TBrelloquinObject& inventory,
                           const TBrelloquinObject& misc);
    void MoveReferences(const TBrelloquinObject& from, const TBrelloquinObject& to);
    void Repairs();
    bool GameChecks();
    void CopyMirrorSource(const TBrelloquinObject& animation);

    TBrelloquin& fDb;
    TBrelloquinObject fGame;
};

// The operands of an action part as they were when a step began.
struct TPart
{
    // The operands are read once, while the setters write to the object, so a step can read p.i
    // after calling p.Int and still get the old value. This is how operands are shifted: command
    // 108 with i=5 and altI=7 becomes Int 0, AltInt 5, AltInt2 7.
    explicit TPart(const TBrelloquinObject& part)
        : object(part)
        , command(part.GetInt(XN_ActionPartCommand))
        , i(part.GetInt(XN_ActionPartInt))
        , altI(part.GetInt(XN_ActionPartAltInt))
        , altI2(part.GetInt(XN_ActionPartAltInt2))
    {
    }
    void Command(int value) const { object.SetInt(XN_ActionPartCommand, value, false); }
    void Int(int value) const { object.SetInt(XN_ActionPartInt, value, false); }
    void AltInt(int value) const { object.SetInt(XN_ActionPartAltInt, value, false); }
    void AltInt2(int value) const { object.SetInt(XN_ActionPartAltInt2, value, false); }
    // Both values are taken before either is put back, so each keeps its owned and any flags as it
    // changes field.
    void ExchangeLinks() const
    {
        const TLinkValue link = TakeLink(object, XN_ActionPartLink);
        const TLinkValue altLink = TakeLink(object, XN_ActionPartAltLink);
        PutLink(object, XN_ActionPartLink, altLink);
        PutLink(object, XN_ActionPartAltLink, link);
    }

    // Refers to the list element ForEachPart is visiting, so it is valid only during that step
    // call.
    const TBrelloquinObject& object;
    int command, i, altI, altI2;
};

// Gives the step a fresh TPart for each action part present when the call begins.
template <typename Step>
void ForEachPart(const TBrelloquin& db, Step step)
{
    TObjectList parts;
    db.GetObjects(eActionParts, parts, false);
    for (const auto& part : parts)
        step(TPart(*part));
}

void TUpgrader::StepBelow100()
{
    for (const auto& character : All(eCharacters)) {
        character->SetInt(XN_CharacterVisibility, 100, false);
        character->SetInt(XN_CharacterDestVisibility, 100, false);
    }
    for (const auto& object : All(eObjects)) {
        object->SetInt(XN_ObjectVisibility, 100, false);
        object->SetInt(XN_ObjectDestVisibility, 100, false);
    }
    for (const auto& scene : All(eScenes))
        scene->SetInt(XN_SceneBrightness, 100, false);
    for (const auto& button : All(eButtons)) {
        // CommandType is read from Type before Type is overwritten with Action's value; swapping
        // these two lines would copy Action into both.
        button->SetInt(XN_ButtonCommandType, button->GetInt(XN_ButtonType), false);
        button->SetInt(XN_ButtonType, button->GetInt(XN_ButtonAction), false);
        button->SetBool(XN_ButtonUseOnCurrentCharacter, button->GetBool(XN_ButtonUseOnOwnCharacter), false);
    }
    for (const auto& part : All(eDialogParts))
        part->SetBool(XN_DialogPartConditionNegate, !part->GetBool(XN_DialogPartConditionValue), false);
    ForEachPart(fDb, [](const TPart& p) {
        // The switch tests the snapshot command, so setting a new command never changes which case
        // runs.
        switch (p.command) {
        case 11: p.Command(59); break;
        case 50: case 31: case 97: case 119: case 81: p.ExchangeLinks(); break;
        case 80:
            // Moves the alternate link into the main link; the alternate field is left empty by
            // TakeLink.
            PutLink(p.object, XN_ActionPartLink, TakeLink(p.object, XN_ActionPartAltLink));
            break;
        default: break;
        }
    });
    // The space width is the width of the letter rectangle at the index of 'a' in the alphabet, or
    // at index 0 when there is no 'a'. It is 10 when that index has no rectangle; for example,
    // alphabet "ABCabc" uses letters[3], but with only two rectangles the width is 10.
    for (const auto& font : All(eFonts)) {
        const int found = font->GetString(XN_FontAlphabet).Find('a');
        const int index = found == wxNOT_FOUND ? 0 : found;
        TRectList letters;
        font->GetRects(XN_FontLetters, letters);
        font->SetInt(XN_FontSpaceWidth, index < static_cast<int>(letters.size()) ? letters[index].width : 10, false);
    }
    fGame.SetInt(XN_GameSceneComposedFiles, 0, false);
    fGame.SetInt(XN_GameCharacterComposedFiles, 0, false);
    fGame.SetInt(XN_GameMovieComposedFiles, 0, false);
    fGame.SetBool(XN_GameKeepCharacterSpritesDuringMenus, true, false);
    for (const auto& interface : All(eInterfaces))
        interface->SetBool(XN_InterfaceVisible, true, false);
    fGame.SetBool(XN_GameAutoHideInterfacesInMenu, true, false);
    fGame.SetInt(XN_GameDisableInteractionDuringAnim, 1, false);
    fGame.SetString(XN_GameAbout, ReplaceAll(fGame.GetString(XN_GameAbout), "<br>", "<br/>"), false);
    for (const auto& language : All(eTextLanguages)) {
        wxString text = language->GetString(XN_TextLanguageText);
        if (!text.empty())
            text = ReplaceAll(text, "<br>", "<br/>");
        // Trailing spaces and newlines are trimmed after the tag change: "a  \n" becomes "a", "  "
        // becomes " ", and a one-character text is untouched.
        if (text.length() > 1 && (text.Last() == ' ' || text.Last() == '\n')) {
            // The first character always stays.
            size_t end = text.length();
            while (end > 1 && (text[end - 1] == ' ' || text[end - 1] == '\n'))
                --end;
            text.Truncate(end);
        }
        language->SetString(XN_TextLanguageText, text, false);
    }
    for (const auto& cursor : All(eCursors)) {
        // Cursor animations take the cursor's hotspot as their center and a loop count of 0.
        for (int field : {XN_CursorActiveAnimation, XN_CursorInactiveAnimation}) {
            const TBrelloquinObject& animation = cursor->GetLink(field);
            if (animation.IsEmpty())
                continue;
            animation.SetPoint(XN_AnimationCenter, cursor->GetPoint(XN_CursorHotspot), false);
            animation.SetInt(XN_AnimationNumberOfLoops, 0, false);
        }
    }
}

void TUpgrader::StepBelow101()
{
    ForEachPart(fDb, [](const TPart& p) {
        // Commands 1 and 2 merge into 139, and Int keeps which one it was (1 for command 1, 0 for
        // command 2); commands 3 and 4 merge into 140 the same way. StepBelow109 later inverts
        // these Int values.
        if (p.command == 1 || p.command == 2) {
            p.Command(139);
            p.Int(p.command == 1 ? 1 : 0);
        } else if (p.command == 3 || p.command == 4) {
            p.Command(140);
            p.Int(p.command == 3 ? 1 : 0);
        }
    });
    fGame.SetInt(XN_GameDisableInteractionDuringAnim, 0, false);
    // Remapped before the newer steps run; other values stay as they are.
    if (fGame.GetInt(XN_GameLeftMouseHolding) == 3)
        fGame.SetInt(XN_GameLeftMouseHolding, 4, false);
}

void TUpgrader::StepBelow102()
{
    ForEachPart(fDb, [](const TPart& p) {
        // Commands 97 and 96 collapse into 31 and 47 with a zero operand. Their counterparts 119
        // and 120 are merged with operand 1 in StepBelow105.
        if (p.command == 31 || p.command == 97) {
            p.Command(31);
            p.Int(0);
        } else if (p.command == 47 || p.command == 96) {
            p.Command(47);
            p.AltInt2(0);
        }
    });
}

void TUpgrader::StepBelow103()
{
    for (const auto& object : All(eObjects)) {
        // Only item objects have their action execution types remapped: 6 becomes 17 and 3 becomes
        // 20. Because a value is tested once, a 6 is not tested again as a 3.
        if (!object->GetBool(XN_ObjectIsItem))
            continue;
        TObjectList actions;
        object->GetLinks(XN_ObjectActions, false, actions);
        for (const auto& action : actions) {
            const int type = action->GetInt(XN_ActionExecutionType);
            if (type == 6)
                action->SetInt(XN_ActionExecutionType, 17, false);
            else if (type == 3)
                action->SetInt(XN_ActionExecutionType, 20, false);
        }
    }
}

void TUpgrader::StepBelow104()
{
    // Each dialog part with an action moves it to the linked-action field, names it after the part
    // and sets its execution type to 5. GameChecks later gives parts left with an empty action
    // field a new one, unless checks are skipped.
    for (const auto& part : All(eDialogParts)) {
        if (part->GetLink(XN_DialogPartAction).IsEmpty())
            continue;
        // The action changes field but keeps its owner: clearing an owning link would delete it.
        const TLinkValue action = TakeLink(*part, XN_DialogPartAction);
        action.target.SetName(part->GetName());
        action.target.SetInt(XN_ActionExecutionType, 5, false);
        PutLink(*part, XN_DialogPartLinkedAction, action);
    }
}

void TUpgrader::StepBelow105()
{
    ForEachPart(fDb, [](const TPart& p) {
        switch (p.command) {
        // Command 119 was already link-swapped by StepBelow100 for files below 100, and only now
        // joins 31. The paired cases below keep the old command in Int: 41 becomes 141 with Int 1,
        // and 42 becomes 141 with Int 0.
        case 119: p.Command(31); p.Int(1); break;
        case 120: p.Command(47); p.AltInt2(1); break;
        case 118: p.Command(19); p.AltInt(1); break;
        case 104: p.Command(30); break;
        case 41: case 42: p.Command(141); p.Int(p.command == 41 ? 1 : 0); break;
        case 43: case 44: p.Command(142); p.Int(p.command == 43 ? 1 : 0); break;
        default: break;
        }
    });
}

void TUpgrader::StepBelow106()
{
    ForEachPart(fDb, [](const TPart& p) {
        switch (p.command) {
        case 108: case 109:
            p.Command(143); p.Int(p.command == 108 ? 0 : 1); p.AltInt(p.i); p.AltInt2(p.altI);
            break;
        case 67: case 68: p.Command(144); p.Int(p.command == 67 ? 0 : 1); break;
        case 65: case 64:
            p.Command(145); p.Int(p.command == 65 ? 0 : 1); p.AltInt(p.i); p.AltInt2(p.altI);
            break;
        case 36: case 35: p.Command(146); p.Int(p.command == 36 ? 0 : 1); p.AltInt(p.i); break;
        case 74: case 75: case 76:
            // Int is the offset from 74, so commands 74, 75 and 76 become 147 with Int 0, 1 and 2.
            p.Command(147); p.Int(p.command - 74); p.AltInt(p.i); p.AltInt2(p.altI);
            break;
        case 15: case 93: p.Command(148); p.Int(p.command == 15 ? 0 : 1); break;
        case 128: case 129: p.Command(149); p.Int(p.command == 128 ? 0 : 1); break;
        case 17: case 18: p.Command(150); p.Int(p.command == 17 ? 0 : 1); p.AltInt(p.i); break;
        case 23: p.Int(0); break;
        case 101: p.Command(23); p.Int(1); break;
        case 71: p.AltInt2(0); break;
        case 102: p.Command(71); p.AltInt2(1); break;
        // Command 118, which StepBelow105 turned into 19 with AltInt 1, is shifted here too: Int
        // 0, AltInt set to the old Int, AltInt2 set to 1.
        case 19: p.Int(0); p.AltInt(p.i); p.AltInt2(p.altI); break;
        case 20: case 21: p.Command(19); p.Int(1); p.AltInt(0); p.AltInt2(0); break;
        case 62: case 63: p.Command(151); p.Int(p.command == 62 ? 0 : 1); break;
        // Inverts the Int that StepBelow105 set: a file below 105 with command 41 ends with
        // command 141 and Int 0.
        case 141: case 142: p.Int(p.i == 0 ? 1 : 0); break;
        default: break;
        }
    });
}

void TUpgrader::StepBelow107()
{
    // The action text font is taken from the first interface of the first character, and only when
    // GetLinks returns true; the value is stored as a plain, non-owned link.
    const TBrelloquinObject& first = fGame.GetLink(XN_GameFirstCharacter);
    if (!first.IsEmpty()) {
        TObjectList interfaces;
        if (first.GetLinks(XN_CharacterInterfaces, true, interfaces))
            PutLink(fGame, XN_GameActionTextFont, {interfaces.Front()->GetLink(XN_InterfaceActionTextFont)});
    }
    ForEachPart(fDb, [](const TPart& p) {
        if (p.command == 56) {
            // For command 56, Int takes AltInt, and AltInt swaps 0 and 1 while keeping other
            // values: 0 becomes 1, 1 becomes 0, and 5 stays 5. For command 112 the three operands
            // rotate.
            p.Int(p.altI);
            p.AltInt(p.i == 0 ? 1 : p.i == 1 ? 0 : p.i);
        } else if (p.command == 112) {
            p.Int(p.altI2);
            p.AltInt(p.i);
            p.AltInt2(p.altI);
        }
    });
    for (const auto& cursor : All(eCursors))
        for (int field : {XN_CursorActiveAnimation, XN_CursorInactiveAnimation})
            cursor->GetLink(field).SetBool(XN_AnimationUseIndividualPause, true, false);
}

void TUpgrader::StepBelow108()
{
    // Parts are renamed first, so the dialogs below copy their parent part's new name.
    for (const auto& part : All(eDialogParts))
        part->SetName(TDialogPart(*part).GetDisplayText());
    for (const auto& dialog : All(eDialogs)) {
        const TBrelloquinObject parent = ParentOf(*dialog);
        if (TableOf(parent) == eDialogParts)
            dialog->SetName(parent.GetName());
    }
}

void TUpgrader::StepBelow109()
{
    ForEachPart(fDb, [](const TPart& p) {
        // Int and AltInt trade values for these four commands. For 139 and 140, Int is inverted: a
        // file below 101 with command 1 ends with 139 and Int 0.
        if (p.command == 24 || p.command == 59 || p.command == 72 || p.command == 77) {
            p.Int(p.altI);
            p.AltInt(p.i);
        } else if (p.command == 139 || p.command == 140) {
            p.Int(p.i == 0 ? 1 : 0);
        }
    });
}

void TUpgrader::StepBelow110()
{
    // Only command 30 changes, including those StepBelow105 made from 104. Without a link, Int is
    // divided by the largest of 60000 and 1000 that divides it exactly, and AltInt records which:
    // 120000 becomes 2 with AltInt 2, 5000 becomes 5 with AltInt 1, and 1500 is kept with AltInt
    // 0. A zero Int gets AltInt 2.
    ForEachPart(fDb, [](const TPart& p) {
        if (p.command != 30)
            return;
        if (!p.object.GetLink(XN_ActionPartLink).IsEmpty()) {
            p.AltInt(0);
        } else if (p.i % 60000 == 0) {
            p.Int(p.i / 60000);
            p.AltInt(2);
        } else if (p.i % 1000 == 0) {
            p.Int(p.i / 1000);
            p.AltInt(1);
        } else {
            p.AltInt(0);
        }
    });
}

void TUpgrader::StepBelow111()
{
    // Each outfit gets three passes over its walk animations: standing animations from standing
    // sprites, then mirrored standings, then removal of walks with neither sprites nor a mirror.
    for (const auto& outfit : All(eOutfits)) {
        TObjectList walks;
        outfit->GetLinks(XN_OutfitWalkAnimations, false, walks);
        // Re-reads the standing list on each call, so standings created earlier in these loops
        // count. When several share a direction, the last one wins.
        auto standingWithDirection = [&](int direction) {
            TObjectList standing;
            outfit->GetLinks(XN_OutfitStandingAnimations, false, standing);
            TBrelloquinObject last;
            for (const auto& animation : standing)
                if (animation->GetInt(XN_AnimationDirection) == direction)
                    last = *animation;
            return last;
        };
        // The order is set to the direction, the same rule BeforeSave applies.
        auto newStanding = [&](const TBrelloquinObject& walk, int direction) {
            TBrelloquinObject standing = Create(eAnimations, *outfit, XN_OutfitStandingAnimations);
            standing.SetName(walk.GetName());
            standing.SetInt(XN_AnimationDirection, direction, false);
            standing.SetOrder(direction);
            return standing;
        };
        for (const auto& walk : walks) {
            const TSprite& sprite = walk->GetSprite(XN_AnimationStandingSprite);
            // A walk with no standing sprite, or one that mirrors another, gets no standing
            // animation of its own in this pass.
            if (sprite.IsEmpty() || !walk->GetLink(XN_AnimationMirror).IsEmpty())
                continue;
            const int direction = walk->GetInt(XN_AnimationDirection);
            if (!standingWithDirection(direction).IsEmpty())
                continue;
            TBrelloquinObject standing = newStanding(*walk, direction);
            standing.SetSprites(XN_AnimationSprites, TSpriteList{sprite}, false);
            standing.SetPoint(XN_AnimationCenter, walk->GetPoint(XN_AnimationCenter), false);
            standing.SetInt(XN_AnimationNumberOfLoops, 0, false);
        }
        for (const auto& walk : walks) {
            const TBrelloquinObject& mirror = walk->GetLink(XN_AnimationMirror);
            // The mirror's standing sprite is only a gate. The new standing mirrors the standing
            // of the mirror's direction, which the first pass may have created, and is skipped
            // when there is none.
            if (mirror.IsEmpty() || mirror.GetSprite(XN_AnimationStandingSprite).IsEmpty())
                continue;
            const int direction = walk->GetInt(XN_AnimationDirection);
            const TBrelloquinObject source = standingWithDirection(mirror.GetInt(XN_AnimationDirection));
            if (!standingWithDirection(direction).IsEmpty() || source.IsEmpty())
                continue;
            newStanding(*walk, direction).SetLink(XN_AnimationMirror, source, false);
        }
        // Deletion comes after both passes because the mirror pass still reads these walks.
        for (const auto& walk : walks)
            if (walk->GetListLength(XN_AnimationSprites) == 0 && walk->GetLink(XN_AnimationMirror).IsEmpty())
                fDb.DeleteObject(*walk);
    }

    // Adds command 152 to the action of the frame at the last sprite index, creating the frame and
    // action as needed. This applies to animations of scene objects (an object whose parent is a
    // scene) or of buttons that do not reset, do not loop exactly once, and whose last sprite is
    // offset from (0, 0).
    for (const auto& animation : All(eAnimations)) {
        const TBrelloquinObject parent = ParentOf(*animation);
        const bool inScene = TableOf(parent) == eObjects && TableOf(ParentOf(parent)) == eScenes;
        if (!inScene && TableOf(parent) != eButtons)
            continue;
        TSpriteList sprites;
        animation->GetSprites(XN_AnimationSprites, sprites);
        if (animation->GetBool(XN_AnimationResetPosition) || animation->GetInt(XN_AnimationNumberOfLoops) == 1 ||
            sprites.empty() || sprites.back().GetPosition() == wxPoint(0, 0))
            continue;
        // For example, with four sprites the frame index is 3.
        const int last = static_cast<int>(sprites.size()) - 1;
        TObjectList frames;
        animation->GetLinks(XN_AnimationPropertyFrames, false, frames);
        TBrelloquinObject frame;
        for (const auto& candidate : frames)
            if (candidate->GetInt(XN_AnimationFrameIndex) == last) {
                frame = *candidate;
                break;
            }
        if (frame.IsEmpty()) {
            frame = Create(eAnimationFrames, *animation, XN_AnimationPropertyFrames);
            frame.SetInt(XN_AnimationFrameIndex, last, false);
        }
        TBrelloquinObject action(&frame.GetLink(XN_AnimationFrameAction));
        if (action.IsEmpty())
            action = Create(eActions, frame, XN_AnimationFrameAction);
        const TBrelloquinObject part = Create(eActionParts, action, XN_ActionActionParts);
        part.SetInt(XN_ActionPartCommand, 152, false);
        part.SetInt(XN_ActionPartInt, sprites.back().GetPosition().x, false);
        part.SetInt(XN_ActionPartAltInt, sprites.back().GetPosition().y, false);
        part.SetInt(XN_ActionPartAltInt2, 1, false);
        // To the front: one move per part in front of it, however the moves answer.
        const int moves = action.GetListLength(XN_ActionActionParts);
        for (int i = 0; i < moves && part.Move(0); ++i) {
        }
    }
    const int drawActionText = fGame.GetInt(XN_GameDrawActionText);
    // Clamped to the range 0 to 2: -1 or 3 become 0.
    if (drawActionText < 0 || drawActionText > 2)
        fGame.SetInt(XN_GameDrawActionText, 0, false);
}

void TUpgrader::StepBelow112()
{
    for (const auto& animation : All(eAnimations)) {
        // Random order wins over opposite direction when both are set.
        const int replay = animation->GetBool(XN_AnimationRandomOrder)         ? 2
                           : animation->GetBool(XN_AnimationOppositeDirection) ? 1
                                                                               : 0;
        animation->SetInt(XN_AnimationReplay, replay, false);
    }
}

void TUpgrader::StepBelow113()
{
    for (const auto& animation : All(eAnimations)) {
        const int parentTable = TableOf(ParentOf(*animation));
        // Cursor centers set from the hotspot in StepBelow100 are overwritten here for files below
        // 100.
        if (parentTable == eOutfits || parentTable == eCursors)
            animation->SetPoint(XN_AnimationCenter, wxPoint(0, 0), false);
    }
}

void TUpgrader::StepBelow114()
{
    // One class per name is created under the game, in this order, so classes[0], [1] and [4] are
    // the main, inventory and miscellaneous classes.
    const char* const names[] = {"MainInterface", "Inventory", "SecondaryInterface", "OptionsInterface",
                                 "Miscellaneous"};
    std::vector<TBrelloquinObject> classes;
    for (const char* name : names) {
        classes.push_back(Create(eInterfaceClasses, fGame, XN_GameInterfaceClasses));
        classes.back().SetString(XN_InterfaceClassName, name, false);
    }
    const TBrelloquinObject &main = classes[0], &inventory = classes[1], &misc = classes[4];
    // This must run before the part loop below, which reads the class each linked interface was
    // given here.
    MigrateInterfaces(main, inventory, misc);

    ForEachPart(fDb, [&](const TPart& p) {
        // Commands 56 and 112 now link an interface class: the linked interface's class, or misc
        // when it has none. Without a link, Int 1 picks main, 2 picks inventory and anything else
        // picks misc. Then Int takes AltInt, and AltInt takes AltInt2 for 112 or becomes 0
        // otherwise.
        if (p.command == 56 || p.command == 112) {
            const TBrelloquinObject& link = p.object.GetLink(XN_ActionPartLink);
            TBrelloquinObject interfaceClass;
            if (!link.IsEmpty()) {
                interfaceClass = link.GetLink(XN_InterfaceInterfaceClass);
                if (interfaceClass.IsEmpty())
                    interfaceClass = misc;
            } else {
                interfaceClass = p.i == 1 ? main : p.i == 2 ? inventory : misc;
            }
            p.object.SetLink(XN_ActionPartLink, interfaceClass, false);
            p.Int(p.altI);
            p.AltInt(p.command == 112 ? p.altI2 : 0);
            p.AltInt2(0);
        } else if (p.command == 90) {
            p.object.ClearLink(XN_ActionPartAltLink, false);
            p.Int(0);
        }
    });
}

// The n-th interface in each character's list gets the main class for n=1, inventory for n=2 and
// misc from n=3 on. Interfaces owned by the character are deep-copied into the game's interface
// list, their references moved to the copy and the original deleted; others are reused as they
// are.
void TUpgrader::MigrateInterfaces(const TBrelloquinObject& main, const TBrelloquinObject& inventory,
                                  const TBrelloquinObject& misc)
{
    TClipboard clipboard(TClipboardRoot::GetTableClass(), &TClipboardRoot::RegisterFields);
    for (const auto& character : All(eCharacters)) {
        TObjectList interfaces;
        character->GetLinks(XN_CharacterInterfaces, true, interfaces);
        TObjectList result;
        // n also counts interfaces whose copy came back empty, so when the first copy fails, the
        // second interface still gets inventory.
        int n = 1;
        for (const auto& interface : interfaces) {
            TBrelloquinObject migrated;
            const bool copied = TableOf(ParentOf(*interface)) == eCharacters;
            if (copied)
                clipboard.DeepCopy(migrated, *interface, fGame, XN_GameInterfaces, true, false);
            else
                migrated = *interface;
            // An empty copy is left out of the new list, and its original is not deleted.
            if (!migrated.IsEmpty()) {
                result.PushBack(migrated);
                migrated.SetLink(XN_InterfaceInterfaceClass, n == 1 ? main : n == 2 ? inventory : misc, false);
            }
            if (copied && !migrated.IsEmpty()) {
                // MoveReferences reads the original's lists and compares links against it, so it
                // must run before the original is deleted.
                MoveReferences(*interface, migrated);
                fDb.DeleteObject(*interface);
            }
            ++n;
        }
        character->SetLinks(XN_CharacterInterfaces, result, false);
    }
}

// Pairs the old interface's buttons, conditions and values with the copy's by index, and repoints
// each link that held an old one to its counterpart.
void TUpgrader::MoveReferences(const TBrelloquinObject& from, const TBrelloquinObject& to)
{
    TObjectList fromButtons, toButtons, fromConditions, toConditions, fromValues, toValues;
    from.GetLinks(XN_InterfaceButtons, true, fromButtons);
    to.GetLinks(XN_InterfaceButtons, true, toButtons);
    from.GetLinks(XN_InterfaceConditions, true, fromConditions);
    to.GetLinks(XN_InterfaceConditions, true, toConditions);
    from.GetLinks(XN_InterfaceValues, true, fromValues);
    to.GetLinks(XN_InterfaceValues, true, toValues);
    // The entry of to's list at the index of object in from's list, or an empty handle.
    auto match = [](const TObjectList& fromList, const TObjectList& toList, const TBrelloquinObject& object,
                    TBrelloquinObject& matched) {
        // Returns true whenever the object is in fromList, even when toList is shorter and matched
        // stays empty; for example, a match at k=2 with toList of size 2. Callers treat that as
        // found but with no counterpart.
        for (size_t k = 0; k < fromList.Size(); ++k)
            if (!object.IsEmpty() && *fromList.At(k) == object) {
                if (k < toList.Size())
                    matched = *toList.At(k);
                return true;
            }
        return false;
    };
    // Keeps the old link when there is no counterpart.
    auto relink = [&](const TBrelloquinObject& holder, int fieldId, const TObjectList& fromList,
                      const TObjectList& toList) {
        TBrelloquinObject matched;
        if (match(fromList, toList, holder.GetLink(fieldId), matched) && !matched.IsEmpty())
            holder.SetLink(fieldId, matched, false);
    };

    ForEachPart(fDb, [&](const TPart& p) {
        // Interface commands that linked the old interface now link the copy. Commands 95, 45 and
        // 105 take the button counterparts, and both links of every part are checked against the
        // conditions and the values.
        if ((p.command == 56 || p.command == 112 || p.command == 90) && p.object.GetLink(XN_ActionPartLink) == from)
            p.object.SetLink(XN_ActionPartLink, to, false);
        if (p.command == 95 || p.command == 45 || p.command == 105)
            relink(p.object, XN_ActionPartLink, fromButtons, toButtons);
        for (int field : {XN_ActionPartLink, XN_ActionPartAltLink}) {
            relink(p.object, field, fromConditions, toConditions);
            relink(p.object, field, fromValues, toValues);
        }
    });
    for (const auto& action : All(eActions))
        relink(*action, XN_ActionCommand, fromButtons, toButtons);
    for (const auto& interface : All(eInterfaces))
        relink(*interface, XN_InterfaceStandardCommand, fromButtons, toButtons);
    for (const auto& object : All(eObjects))
        relink(*object, XN_ObjectCondition, fromConditions, toConditions);
    // Group members from the old interface are replaced by their counterparts, or dropped when
    // there is none. The list is rewritten only when a member matched.
    for (const auto& button : All(eButtons)) {
        relink(*button, XN_ButtonCondition, fromConditions, toConditions);
        TObjectList group;
        if (!button->GetLinks(XN_ButtonGroup, true, group))
            continue;
        TObjectList changed;
        bool touched = false;
        for (const auto& member : group) {
            TBrelloquinObject matched;
            if (match(fromButtons, toButtons, *member, matched)) {
                touched = true;
                if (!matched.IsEmpty())
                    changed.PushBack(matched);
            } else {
                changed.PushBack(*member);
            }
        }
        if (touched)
            button->SetLinks(XN_ButtonGroup, changed, false);
    }
}

// Runs on every load whatever the version. A sprite object with no path or a zero-sized cutting is
// deleted and its link cleared.
void TUpgrader::Repairs()
{
    for (const auto& object : All(eObjects)) {
        const TBrelloquinObject sprite(&object->GetLink(XN_ObjectSprite));
        if (!sprite.IsEmpty()) {
            const TSprite& value = sprite.GetSprite(XN_SpriteSprite);
            if (value.GetPath().GetFullPath().empty() || value.GetCutting().width == 0 ||
                value.GetCutting().height == 0) {
                fDb.DeleteObject(sprite);
                object->ClearLink(XN_ObjectSprite, false);
            }
        }
        // A non-item object at (-1, -1) whose parent is a scene moves to the first point of that
        // scene's current way system.
        if (object->GetBool(XN_ObjectIsItem) || object->GetPoint(XN_ObjectPosition) != wxPoint(-1, -1))
            continue;
        const TBrelloquinObject scene = ParentOf(*object);
        if (TableOf(scene) != eScenes)
            continue;
        const TBrelloquinObject& waySystem = scene.GetLink(XN_SceneCurrentWaySystem);
        TObjectList points;
        if (!waySystem.IsEmpty() && waySystem.GetLinks(XN_WaySystemPoints, true, points))
            object->SetPoint(XN_ObjectPosition, points.Front()->GetPoint(XN_PointPosition), false);
    }
    // Random values are set again from their own minimum and maximum on each load.
    for (const auto& value : All(eValues))
        if (value->GetBool(XN_ValueRandom))
            TValue(*value).SetRandomValue(value->GetInt(XN_ValueRandomMin), value->GetInt(XN_ValueRandomMax));
    const wxPoint resolution = fGame.GetPoint(XN_GameWindowResolution);
    const bool known = resolution.x > 0 && resolution.y > 0;
    // Overwrites the stored scroll distances on each load: 1920x1080 gives 320 and 67, and an
    // unknown resolution gives 100 and 30.
    fGame.SetInt(XN_GameHorizontalScrollDistance, known ? resolution.x / 6 : 100, false);
    fGame.SetInt(XN_GameVerticalScrollDistance, known ? resolution.y / 16 : 30, false);
}

// Follows the mirror chain to its end, tracking targets already seen. The set starts with the
// animation itself, so A→B→A is caught when A comes round again; A→B with B mirroring nothing
// copies B.
void TUpgrader::CopyMirrorSource(const TBrelloquinObject& animation)
{
    // The data comes from the end of the mirror chain: an animation that mirrors nothing.
    std::unordered_set<const TBrelloquinObject*> seen{animation.GetTarget()};
    TBrelloquinObject source(&animation.GetLink(XN_AnimationMirror));
    while (!source.GetLink(XN_AnimationMirror).IsEmpty()) {
        if (!seen.insert(source.GetTarget()).second) {
            wxLogWarning("The mirrors of the animation '%s' (id: %d) lead in a circle; it is not mirrored",
                         animation.GetName(), animation.GetId().fObjectId);
            return;
        }
        source = source.GetLink(XN_AnimationMirror);
    }
    // The direction, name and mirror link are saved before the copy and put back afterwards, so
    // only the source's data replaces the animation's own.
    const int direction = animation.GetInt(XN_AnimationDirection);
    const wxString name = animation.GetName();
    // A copy replaces the values: the animation's own owned objects and links go first.
    for (const auto& field : animation.GetObjectClass()->GetFields()) {
        if (field->GetType() == ftLinkList)
            animation.SetLinks(field->GetFieldId(), TObjectList(), false);
        else if (field->GetType() == ftLink && field->GetFieldId() != XN_AnimationMirror)
            animation.ClearLink(field->GetFieldId(), false);
    }
    TClipboard clipboard(TClipboardRoot::GetTableClass(), &TClipboardRoot::RegisterFields);
    // Taken before CopyDataFrom and restored as a non-owned link.
    const TBrelloquinObject mirror(&animation.GetLink(XN_AnimationMirror));
    animation.CopyDataFrom(clipboard, source, true);
    PutLink(animation, XN_AnimationMirror, {mirror});
    animation.SetInt(XN_AnimationDirection, direction, false);
    animation.SetName(name);
    TAnimation(animation).SetMirrored(true);
}

// Gives mirrored animations their source's data, and gives each dialog part an action with at
// least one part. It fails only when there are scenes but no first character.
bool TUpgrader::GameChecks()
{
    for (const auto& animation : All(eAnimations)) {
        const TBrelloquinObject& mirror = animation->GetLink(XN_AnimationMirror);
        if (mirror.IsEmpty())
            continue;
        if (mirror == *animation) {
            // Its data is its own already: no copy, but it is drawn mirrored all the same.
            wxLogWarning("The animation '%s' (id: %d) mirrors itself.", animation->GetName(),
                         animation->GetId().fObjectId);
            TAnimation(*animation).SetMirrored(true);
            continue;
        }
        CopyMirrorSource(*animation);
    }
    for (const auto& part : All(eDialogParts)) {
        TBrelloquinObject action(&part->GetLink(XN_DialogPartAction));
        if (action.IsEmpty())
            action = Create(eActions, *part, XN_DialogPartAction);
        if (action.GetListLength(XN_ActionActionParts) == 0)
            Create(eActionParts, action, XN_ActionActionParts);
    }
    if (fDb.GetObjectCount(eScenes) > 0 && fGame.GetLink(XN_GameFirstCharacter).IsEmpty()) {
        wxLogError("The game must have one character activated as first character in the game settings");
        return false;
    }
    return true;
}

bool TUpgrader::Run(int fileVersion, bool skipGameChecks)
{
    // Versions below 99 are refused before anything is changed.
    if (fileVersion < 99) {
        wxLogError("only games in Version >= 99 are supported... (please convert your game from 2.x to 3.0 with the "
                   "converter tool)");
        return false;
    }
    struct TStep
    {
        int below;
        void (TUpgrader::*run)();
    };
    static const TStep kSteps[] = {
        {100, &TUpgrader::StepBelow100}, {101, &TUpgrader::StepBelow101}, {102, &TUpgrader::StepBelow102},
        {103, &TUpgrader::StepBelow103}, {104, &TUpgrader::StepBelow104}, {105, &TUpgrader::StepBelow105},
        {106, &TUpgrader::StepBelow106}, {107, &TUpgrader::StepBelow107}, {108, &TUpgrader::StepBelow108},
        {109, &TUpgrader::StepBelow109}, {110, &TUpgrader::StepBelow110}, {111, &TUpgrader::StepBelow111},
        {112, &TUpgrader::StepBelow112}, {113, &TUpgrader::StepBelow113}, {114, &TUpgrader::StepBelow114},
    };
    // For example, version 110 runs only StepBelow111 to StepBelow114, while version 121 runs none
    // of the steps or settings and goes straight to Repairs.
    for (const TStep& step : kSteps)
        if (fileVersion < step.below)
            (this->*step.run)();
    if (fileVersion < 115)
        for (const auto& character : All(eCharacters))
            character->SetInt(XN_CharacterTint, -1, false);
    if (fileVersion < 118)
        fGame.SetInt(XN_GamePictureCacheSize, 40, false);
    if (fileVersion < 119)
        fGame.SetInt(XN_GameInterfaceComposedFiles, 0, false);
    if (fileVersion < 121)
        fGame.SetInt(XN_GameGameComposedFiles, 0, false);

    // Repairs run for every version, and the checks run unless skipped; false comes only from the
    // version refusal or from the checks.
    Repairs();
    return skipGameChecks || GameChecks();
}

} // namespace

bool TGameUpgrade::Run(TBrelloquin& game, int fileVersion, bool skipGameChecks)
{
    // A new upgrader is made for each call, so the game object handle is fetched fresh.
    return TUpgrader(game).Run(fileVersion, skipGameChecks);
}

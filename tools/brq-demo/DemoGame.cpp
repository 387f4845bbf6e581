// DemoGame: the demo's objects, actions and their parts, made through the game database.
#include "DemoGame.h"

#include "DemoFont.h"
#include "DemoLayout.h"
#include "DemoPictures.h"
#include "DemoSounds.h"
#include "TDemoPackage.h"
#include "data/files/GameXMLNames.h"
#include "data/game/kinds/story/TActionPart.h"
#include "data/files/TSprite.h"
#include "data/game/TBrelloquinGame.h"
#include "data/game/kinds/core/GameTables.h"
#include "data/model/TObjectList.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <vector>

namespace demo {

namespace {

// Execution types of actions, key values of the key bindings and action-part commands used here.
enum : int
{
    // Given to the action linked to each dialog choice in the keeper's dialog.
    kCalledByOtherAction = 5,
    // Command actions carry an XN_ActionCommand link to the Look, Use or Take button (see Action).
    // The Unlock action also carries a fixture.
    kActionCommand = 6,
    // Given to the doorway, the hall's garden door and the menu's Save and Back objects, none of
    // which is tied to a command button.
    kLeftClickAtOnce = 7,
    // Only LookAction uses this type.
    kActionCommandAtOnce = 17,
};

// Action-part command numbers. Some come from TActionPart's own enumeration and the rest are
// written as plain numbers. AddParts stores each one in XN_ActionPartCommand.
enum : int
{
    // Closes the block that kPartIfCondition opens in the doorway's "Enter the hall" action.
    kPartEndIf = TActionPart::eCommandEndIf,
    kPartChangeToObjectScene = 10,
    kPartShowDialog = TActionPart::eCommandShowDialog,
    kPartPlaySound = TActionPart::eCommandPlaySound,
    kPartWait = 30,
    kPartWalkToObject = 31,
    kPartSetActiveCommand = 45,
    kPartChangeScene = 46,
    kPartChangeToCharacterScene = 54,
    kPartQuit = 55,
    kPartRunScriptText = 138,
    kPartSetCondition = 139,
    // In the doorway action it gets hallSeen as its link and 1 as its first int operand, and the
    // parts up to kPartEndIf form its block.
    kPartIfCondition = 140,
    // Numbers(kPartCutscene, 0) and Numbers(kPartCutscene, 1) bracket the walk, the line and the
    // wait of the first entry into the hall.
    kPartCutscene = TActionPart::eCommandCutscene,
    kPartMenuSavegame = 146,
    kPartItem = 150,
    // Line builds parts of this command. AddParts gives each one a Texts object of its own instead
    // of a link.
    kPartShowText = TActionPart::eCommandShowCharacterText,
};

// Written to XN_ScriptType of the "Garden functions" script at the end of Build.
constexpr int kScriptTypeDefinition = 1;
// Interface pairs this with XN_InterfaceOffset set to the layout rectangle's top-left, so the
// interface sits at its screen position.
constexpr int kDisplacementAbsolute = 4;
// Type of the four inventory slot buttons.
constexpr int kButtonItemSlot = 0;
// Type of the Look, Use and Take buttons on the command bar.
constexpr int kButtonCommand = 3;
// ButtonCommandType of a command whose item is combined with a second object.
constexpr int kCommandCombined = 1;
// ButtonUse of a command for objects and characters alike.
constexpr int kUseOnAll = 0;
// GameDrawActionText: the action text centred in GameActionTextRect.
constexpr int kActionTextAtRect = 2;
// Matches the {270, 0} entry of Dress's rows, so a character facing this direction uses sheet row
// 0, named "front".
constexpr int kDirectionFront = 270;
// Written to XN_DialogPartReturn of every dialog choice in Build.
constexpr int kDialogReturnToEnd = 2;
// Used for XN_GameRightMouseClick. Build makes fLook the bar's standard command.
constexpr int kActivateStandardCommand = 1;
// Used with XN_ParticleEmitterWidth and XN_ParticleEmitterHeight, which size the box the sparkles
// start in.
constexpr int kBoxEmitter = 2;

// The definition script: the well counts its uses and lets the flower grow.
const char* const kScript[] = {
    "-- Called by the well's Use action: counts the uses and makes the flower appear.",
    "function useWell()",
    "    local garden = game:getObject(\".GameSceneLinks[Garden]\")",
    "    local uses = garden:getObject(\".SceneValues[WellUses]\")",
    "    uses:setValue(VValueInt, uses:getInt(VValueInt) + 1)",
    "    garden:getObject(\".SceneConditions[WellUsed]\"):setValue(VConditionValue, true)",
    "end",
};

// A spoken line: it stays 200 ms a character (the pause tag), then the game goes on; a line
// without the tag would wait for a click. A dialog choice shows the line without the tag.
wxString Spoken(const wxString& line)
{
    // For example, Spoken("Farewell.") gives "Farewell.<pt>". AddParts and the dialog loop apply
    // it, so Line and the choices table hold untagged text.
    return line + "<pt>";
}

// One action part: the command and its operands.
struct TPart
{
    // Stored in XN_ActionPartCommand.
    int command;
    // Written as XN_ActionPartLink only when text is empty and this object is not empty.
    TBrelloquinObject link{};
    // Written as XN_ActionPartAltLink when not empty, even for a part that has text.
    TBrelloquinObject altLink{};
    // The three int operands. AddParts writes all three on every part, zeros included.
    int i = 0, i2 = 0, i3 = 0;
    // A package entry such as the pickup sound, written only when non-empty.
    wxString path{};
    // For example, the "useWell()" call run by the well's kPartRunScriptText part. It is written
    // only when non-empty.
    wxString string{};
    // A text the part shows: made as the part's own Texts object in its link.
    wxString text{};
};

// The aggregate initialiser leaves path, string and text empty. Defaulted links are empty objects,
// which AddParts skips.
TPart Part(int command, const TBrelloquinObject& link = TBrelloquinObject(),
          const TBrelloquinObject& altLink = TBrelloquinObject(), int i = 0, int i2 = 0, int i3 = 0)
{
    return TPart{command, link, altLink, i, i2, i3};
}

// For parts with int operands only. For example, Numbers(kPartWait, 10, 1) gives i = 10, i2 = 1
// and i3 = 0, with both links empty.
TPart Numbers(int command, int i, int i2 = 0, int i3 = 0)
{
    return Part(command, TBrelloquinObject(), TBrelloquinObject(), i, i2, i3);
}

// A line the current character says.
TPart Line(const wxString& text)
{
    // The link stays empty because AddParts makes the text object itself.
    TPart part = Part(kPartShowText);
    part.text = text;
    return part;
}

// The corners are inclusive pixel positions. A 60×100 rectangle at (60, 150) gives (60,150),
// (119,150), (119,249), (60,249). A 1×1 marker rectangle gives four equal points.
TPointList RectPolygon(const wxRect& rect)
{
    return {{rect.x, rect.y},
            {rect.x + rect.width - 1, rect.y},
            {rect.x + rect.width - 1, rect.y + rect.height - 1},
            {rect.x, rect.y + rect.height - 1}};
}

// Builds the whole game into one TBrelloquinGame while the package holds the pictures and sounds
// that sprites and paths name. Build is the only public step. Each private helper creates one kind
// of object under a given parent and fills its fields. Several helpers rely on members that Build
// sets first: fFontSize for Font, and fLook, fUse and fTake for the command links of actions. The
// builder keeps references to the game and the package, so both must outlive it.
class TDemoBuilder
{
public:
    // fGameObject is fetched here because every game-wide object made in Build uses it as parent.
    TDemoBuilder(TBrelloquinGame& game, TDemoPackage& package) : fGame(game), fPackage(package)
    {
        fGame.GetGameObject(fGameObject);
    }

    void Build();

private:
    // table picks the kind of object, and field is the parent's list that takes it. Action parts
    // and way points pass an empty name.
    TBrelloquinObject Create(int table, const TBrelloquinObject& parent, int field, const wxString& name)
    {
        return fGame.CreateNamedObject(table, parent, field, name);
    }

    // Sets the wording of a Texts object in every language of the game.
    static void SetWording(const TBrelloquinObject& text, const wxString& wording)
    {
        // One entry per language of the game. With no entries, nothing is written.
        TObjectList entries;
        text.GetLinks(XN_TextAll, false, entries);
        for (const auto& entry : entries)
            entry->SetString(XN_TextLanguageText, wording, false);
    }

    // entry is a package entry name returned by AddPicture. cutting picks the part of that
    // picture, and position places it; the default is the top-left.
    static TSprite Sprite(const wxString& entry, const wxRect& cutting, const wxPoint& position = wxPoint(0, 0))
    {
        TSprite sprite{wxFileName(entry)};
        sprite.SetCutting(cutting);
        sprite.SetPosition(position);
        sprite.SetTransparency(TSprite::eTransparencyAlpha, 0);
        sprite.SetHasAlpha(true);
        return sprite;
    }

    // The condition starts false. kPartSetCondition parts set it, and objects linked through
    // XN_ObjectCondition are shown or hidden by it.
    TBrelloquinObject Condition(const TBrelloquinObject& owner, int field, const wxString& name)
    {
        const TBrelloquinObject condition = Create(eConditions, owner, field, name);
        condition.SetBool(XN_ConditionIsVariable, true, false);
        condition.SetBool(XN_ConditionValue, false, false);
        return condition;
    }

    // Empty command or fixture objects leave those links unset. For example, Unlock passes fUse
    // and keyItem, so it is the "Use Key with Door" action, while the plain Use action on the door
    // has no fixture.
    TBrelloquinObject Action(const TBrelloquinObject& owner, int field, const wxString& name, int executionType,
                             const std::vector<TPart>& parts, const TBrelloquinObject& command = TBrelloquinObject(),
                             const TBrelloquinObject& fixture = TBrelloquinObject())
    {
        const TBrelloquinObject action = Create(eActions, owner, field, name);
        action.SetInt(XN_ActionExecutionType, executionType, false);
        if (!command.IsEmpty())
            action.SetLink(XN_ActionCommand, command, false);
        if (!fixture.IsEmpty())
            action.SetLink(XN_ActionFixture, fixture, false);
        AddParts(action, parts);
        return action;
    }

    // Each wanted part becomes one new eActionParts object under the action.
    void AddParts(const TBrelloquinObject& action, const std::vector<TPart>& parts)
    {
        // The counter keeps the parts in vector order. For example, the doorway's nine parts get
        // orders 1 to 9, which keeps kPartIfCondition ahead of its block and kPartEndIf last.
        int order = 1;
        for (const TPart& wanted : parts)
        {
            const TBrelloquinObject part = Create(eActionParts, action, XN_ActionActionParts, wxString());
            fGame.SetObjectOrder(part, order++);
            part.SetInt(XN_ActionPartCommand, wanted.command, false);
            // Text takes precedence: a part with text gets a new Texts object as its
            // XN_ActionPartLink, and any link it also carries is not written.
            if (!wanted.text.empty())
            {
                TBrelloquinObject text;
                fGame.CreateObject(text, eTexts, part, XN_ActionPartLink);
                // Spoken is applied here, so every Line ends with the pause tag and does not wait
                // for a click.
                SetWording(text, Spoken(wanted.text));
            }
            else if (!wanted.link.IsEmpty())
                part.SetLink(XN_ActionPartLink, wanted.link, false);
            if (!wanted.altLink.IsEmpty())
                part.SetLink(XN_ActionPartAltLink, wanted.altLink, false);
            // The ints are written unconditionally, so a part built with Part(kPartEndIf) gets 0,
            // 0, 0.
            part.SetInt(XN_ActionPartInt, wanted.i, false);
            part.SetInt(XN_ActionPartAltInt, wanted.i2, false);
            part.SetInt(XN_ActionPartAltInt2, wanted.i3, false);
            if (!wanted.path.empty())
                part.SetPath(XN_ActionPartPath, wxFileName(wanted.path), false);
            if (!wanted.string.empty())
                part.SetString(XN_ActionPartString, wanted.string, false);
        }
    }

    // A scene object: the polygon of its rectangle, the point a character walks to, a name shown
    // to the player, and a picture at the rectangle when one is given.
    TBrelloquinObject SceneObject(const TBrelloquinObject& scene, const wxString& name, const wxString& shownName,
                                  const wxRect& area, const wxPoint& position, const wxString& picture = wxString())
    {
        // The position is where a character walks to before an action.
        const TBrelloquinObject object = Create(eObjects, scene, XN_SceneObjects, name);
        object.SetPoint(XN_ObjectPosition, position, false);
        // The clickable area is the rectangle as a four-point polygon.
        object.SetPoints(XN_ObjectPolygon, RectPolygon(area), false);
        // Marker objects such as HeroStart pass an empty shownName and no picture.
        SetWording(object.GetLink(XN_ObjectName), shownName);
        // The picture is cut to the area's size from its top-left and drawn at the area's
        // top-left, so it covers exactly the clickable rectangle.
        if (!picture.empty())
            object.GetLink(XN_ObjectSprite)
                .SetSprite(XN_SpriteSprite,
                           Sprite(picture, wxRect(0, 0, area.width, area.height), area.GetPosition()), false);
        return object;
    }

    // A look action that the current character answers with a line, wherever it stands.
    void LookAction(const TBrelloquinObject& owner, int field, const wxString& line)
    {
        // fLook must already be set. Build assigns it before the first LookAction call.
        Action(owner, field, "Look", kActionCommandAtOnce, {Line(line)}, fLook);
    }

    // An empty music string leaves the music path, volume and balance unset, as for the menu
    // scene.
    TBrelloquinObject Scene(const wxString& name, const wxString& picture, const wxString& music)
    {
        // The internal name is also the wording shown to the player.
        const TBrelloquinObject scene = Create(eScenes, fGameObject, XN_GameSceneLinks, name);
        SetWording(scene.GetLink(XN_SceneName), name);
        // The picture and the scrollable area both equal the window size kWidth × kHeight. With
        // scrolling on edges off, the scene does not move.
        scene.SetSprite(XN_SceneSprite, Sprite(picture, wxRect(0, 0, kWidth, kHeight)), false);
        scene.SetRect(XN_SceneScrollableArea, wxRect(0, 0, kWidth, kHeight), false);
        scene.SetInt(XN_SceneBrightness, 100, false);
        scene.SetBool(XN_SceneScrollOnEdges, false, false);
        if (!music.empty())
        {
            scene.SetPath(XN_SceneBackgroundMusic, wxFileName(music), false);
            scene.SetInt(XN_SceneMusicVolume, 70, false);
            scene.SetInt(XN_SceneMusicBalance, 0, false);
        }
        return scene;
    }

    // A way system over the floor; way points are joined each to each (the floor is convex).
    // Points with a size are the scaling points.
    void WaySystem(const TBrelloquinObject& scene, const wxRect& floor,
                   const std::vector<std::pair<wxPoint, int>>& points)
    {
        // The name gets " floor" appended, for example "Garden floor".
        const TBrelloquinObject way = Create(eWaySystems, scene, XN_SceneWaySystems, scene.GetName() + " floor");
        way.SetPoints(XN_WaySystemBorder, RectPolygon(floor), false);
        std::vector<TBrelloquinObject> created;
        // The sizes come from the caller. The garden passes 50 for the far point, 100 for the near
        // scaling point and -1 for the door step.
        for (const auto& [position, size] : points)
        {
            const TBrelloquinObject point = Create(ePoints, way, XN_WaySystemPoints, wxString());
            point.SetPoint(XN_PointPosition, position, false);
            point.SetInt(XN_PointSize, size, false);
            created.push_back(point);
        }
        // For n points this writes n·(n−1) relation links: 6 for the garden's three points, 2 for
        // the hall's two.
        for (size_t from = 0; from < created.size(); ++from)
            for (size_t to = 0; to < created.size(); ++to)
                if (from != to)
                    created[from].SetLink(XN_PointRelations, created[to], false);
        scene.SetLink(XN_SceneCurrentWaySystem, way, false);
    }

    // row picks a colour row of the shared font picture. Build asks for row 0 for "White" and row
    // 1 for "Yellow".
    TBrelloquinObject Font(const wxString& name, const wxString& picture, int row)
    {
        const TBrelloquinObject font = Create(eFonts, fGameObject, XN_GameFontLinks, name);
        // The sprite is the whole picture, so fFontSize must be set first. Build sets it right
        // after drawing the font picture.
        font.SetSprite(XN_FontSprite, Sprite(picture, wxRect(0, 0, fFontSize.x, fFontSize.y)), false);
        font.SetRects(XN_FontLetters, FontLetters(row), false);
        font.SetString(XN_FontAlphabet, FontAlphabet(), false);
        font.SetInt(XN_FontSpaceWidth, kFontSpaceWidth, false);
        font.SetInt(XN_FontLetterSpacing, 0, false);
        font.SetInt(XN_VerticalLetterSpacing, 2, false);
        font.SetBool(XN_FontAutoLineBreak, true, false);
        // With auto line break on, lines wrap at 360 pixels.
        font.SetInt(XN_FontLineWidth, 360, false);
        return font;
    }

    // The walk, standing and talk animations of a character's outfit from its sheet.
    void Dress(const TBrelloquinObject& character, const wxString& sheet)
    {
        // The character's existing current outfit is filled in place rather than a new one being
        // made.
        const TBrelloquinObject outfit = character.GetLink(XN_CharacterCurrentOutfit);
        outfit.SetInt(XN_OutfitCharacterSpeed, 150, false);
        // Sheet rows by direction.
        const std::pair<int, int> rows[] = {{270, 0}, {90, 1}, {180, 2}, {0, 3}};
        // Frame c of row r is cut at (c·kFrameWidth, r·kFrameHeight). Row 2 starting at column 0
        // gives x = 0 and y = 2·kFrameHeight.
        const auto frames = [&](int row, int first, int count) {
            TSpriteList list;
            for (int c = first; c < first + count; ++c)
                list.push_back(Sprite(sheet, wxRect(c * kFrameWidth, row * kFrameHeight, kFrameWidth, kFrameHeight)));
            return list;
        };
        // Every animation gets the same centre (kFeetX, kFeetY), so the frames line up on the
        // character's feet.
        const auto fill = [&](const TBrelloquinObject& animation, int row, int first, int count, int pause) {
            animation.SetSprites(XN_AnimationSprites, frames(row, first, count), false);
            animation.SetInt(XN_AnimationPause, pause, false);
            animation.SetPoint(XN_AnimationCenter, wxPoint(kFeetX, kFeetY), false);
        };
        // The new outfit made its walk and standing animations, one per direction.
        for (const int field : {XN_OutfitWalkAnimations, XN_OutfitStandingAnimations})
        {
            TObjectList animations;
            outfit.GetLinks(field, false, animations);
            for (const auto& animation : animations)
                for (const auto& [direction, row] : rows)
                    if (animation->GetInt(XN_AnimationDirection) == direction)
                    {
                        // A walk uses kWalkFrames frames from column 0, 120 ms apart. Standing
                        // uses the single frame at kStandingColumn.
                        if (field == XN_OutfitWalkAnimations)
                            fill(*animation, row, 0, kWalkFrames, 120);
                        else
                            fill(*animation, row, kStandingColumn, 1, 500);
                    }
        }
        // Indexed by row, not by loop position. Row 2, direction 180, is therefore named "left".
        const char* const names[] = {"front", "back", "left", "right"};
        for (const auto& [direction, row] : rows)
        {
            // Talk animations are created here, one per entry of rows, unlike the walk and
            // standing animations, which the outfit already holds.
            const TBrelloquinObject talk = Create(eAnimations, outfit, XN_OutfitTalkAnimations, names[row]);
            talk.SetInt(XN_AnimationDirection, direction, false);
            fill(talk, row, kTalkColumn, kTalkFrames, 160);
        }
    }

    // The interface class is looked up by its XN_InterfaceClassName among the game's classes. When
    // nothing matches, the interface gets no class link.
    TBrelloquinObject Interface(const wxString& name, const wxString& className, ELayout where,
                                const wxString& picture)
    {
        const TBrelloquinObject interface = Create(eInterfaces, fGameObject, XN_GameInterfaces, name);
        // The layout rectangle is in window coordinates. The sprite takes its size, and the offset
        // takes its top-left.
        const wxRect area = Layout(where).Rect();
        interface.SetSprite(XN_InterfaceSprite, Sprite(picture, wxRect(0, 0, area.width, area.height)), false);
        interface.SetInt(XN_InterfaceDisplacement, kDisplacementAbsolute, false);
        interface.SetPoint(XN_InterfaceOffset, area.GetPosition(), false);
        interface.SetBool(XN_InterfaceVisible, true, false);
        interface.SetInt(XN_InterfaceVisibility, 100, false);
        interface.SetInt(XN_InterfaceDestVisibility, 100, false);
        interface.SetInt(XN_InterfaceScrollStepSize, 1, false);
        TObjectList classes;
        fGameObject.GetLinks(XN_GameInterfaceClasses, false, classes);
        for (const auto& interfaceClass : classes)
            if (interfaceClass->GetString(XN_InterfaceClassName) == className)
                interface.SetLink(XN_InterfaceInterfaceClass, *interfaceClass, false);
        return interface;
    }

    TBrelloquinObject Button(const TBrelloquinObject& interface, const wxString& name, int type, ELayout where,
                             ELayout owner)
    {
        // Buttons are created under the given interface, but their polygon is measured from the
        // owner layout's position.
        const TBrelloquinObject button = Create(eButtons, interface, XN_InterfaceButtons, name);
        button.SetInt(XN_ButtonType, type, false);
        wxRect local = Layout(where).Rect();
        // This converts to owner-local coordinates. For example, a button at (110, 410) inside an
        // owner at (100, 400) gets its polygon at (10, 10).
        local.Offset(-Layout(owner).x, -Layout(owner).y);
        button.SetPoints(XN_ButtonPolygon, RectPolygon(local), false);
        // The button's internal name is also its shown wording, for example "Slot 3".
        SetWording(button.GetLink(XN_ButtonName), name);
        return button;
    }

    // The offset is always from kCommandBar, so this suits only buttons on the command bar.
    void CommandButton(const TBrelloquinObject& button, ELayout where, const wxString& plain,
                       const wxString& highlighted, const TBrelloquinObject& cursor)
    {
        // Both sprites are cut from the same local rectangle of whole-bar pictures and drawn
        // there, so the button shows its own part of the plain or the highlighted bar.
        wxRect local = Layout(where).Rect();
        local.Offset(-Layout(kCommandBar).x, -Layout(kCommandBar).y);
        button.GetLink(XN_ButtonInactiveSprite)
            .SetSprite(XN_SpriteSprite, Sprite(plain, local, local.GetPosition()), false);
        button.GetLink(XN_ButtonActiveSprite)
            .SetSprite(XN_SpriteSprite, Sprite(highlighted, local, local.GetPosition()), false);
        button.SetLink(XN_ButtonCursor, cursor, false);
    }

    // Referenced, not owned. Build writes every object into this game.
    TBrelloquinGame& fGame;
    // Receives every picture and sound. Its entry names are what sprites and paths refer to.
    TDemoPackage& fPackage;
    // The parent of every game-wide object, fetched by the constructor.
    TBrelloquinObject fGameObject;
    // Size of the whole font picture, set by Build before the first Font call.
    wxPoint fFontSize;
    // The command buttons. Build sets them, and later Action and LookAction calls link actions to
    // them.
    TBrelloquinObject fLook, fUse, fTake;
};

void TDemoBuilder::Build()
{
    // Pictures and sounds first: the game refers to their entries.
    const std::vector<uint32_t> fontColours = {kTextColour, kSpeechColour};
    const TDemoCanvas fontPicture = DrawFontPicture(fontColours);
    // This must come before Font, which cuts its sprite to this size.
    fFontSize = wxPoint(fontPicture.GetWidth(), fontPicture.GetHeight());
    // AddPicture returns the entry name that Sprite, paths and particle textures use below.
    const wxString font = fPackage.AddPicture("font.png", fontPicture);
    const wxString garden = fPackage.AddPicture("garden.png", DrawGarden());
    const wxString hall = fPackage.AddPicture("hall.png", DrawHall());
    const wxString menu = fPackage.AddPicture("menu.png", DrawMenu());
    const wxString closedDoor = fPackage.AddPicture("door-closed.png", DrawClosedDoor());
    const wxString openDoor = fPackage.AddPicture("door-open.png", DrawOpenDoor());
    const wxString key = fPackage.AddPicture("key.png", DrawKey());
    const wxString chest = fPackage.AddPicture("chest.png", DrawChest());
    const wxString well = fPackage.AddPicture("well.png", DrawWell());
    const wxString flower = fPackage.AddPicture("flower.png", DrawFlower());
    const wxString lamp = fPackage.AddPicture("lamp.png", DrawLamp());
    const wxString sparkle = fPackage.AddPicture("sparkle.png", DrawSparkle());
    const wxString cursorPicture = fPackage.AddPicture("cursor.png", DrawCursor());
    const wxString commands = fPackage.AddPicture("commands.png", DrawCommandBar(false));
    const wxString commandsActive = fPackage.AddPicture("commands-active.png", DrawCommandBar(true));
    const wxString inventoryPicture = fPackage.AddPicture("inventory.png", DrawInventory());
    const wxString heroSheet = fPackage.AddPicture("hero.png", DrawCharacterSheet(kHeroShirt));
    const wxString keeperSheet = fPackage.AddPicture("keeper.png", DrawCharacterSheet(kKeeperShirt));
    // Semitones above A 220 Hz; -100 rests.
    const wxString gardenMusic =
        fPackage.AddBytes("garden.wav", MelodyWav({3, 7, 10, 15, 14, 10, 7, 10, 12, 8, 5, 8, 10, -100, 3, -100}, 300));
    const wxString hallMusic =
        fPackage.AddBytes("hall.wav", MelodyWav({0, 3, 7, 3, -2, 2, 5, 2, 0, 3, 7, 12, 10, 7, 3, -100}, 450));
    const wxString pickup = fPackage.AddBytes("pickup.wav", PickupWav());

    fGameObject.SetString(XN_GameId, "4201", false);
    fGameObject.SetString(XN_GameDescription, "Brelloquin demo", false);
    // The window has the same size as each scene picture and scrollable area.
    fGameObject.SetPoint(XN_GameWindowResolution, wxPoint(kWidth, kHeight), false);
    fGameObject.SetInt(XN_GameFadeEffect, 3, false);
    fGameObject.SetInt(XN_GameFadeDelay, 500, false);
    // A right click activates the standard command, which is Look on the command bar (set below).
    fGameObject.SetInt(XN_GameRightMouseClick, kActivateStandardCommand, false);
    fGameObject.SetBool(XN_GameAutoHideInterfacesInMenu, true, false);

    const TBrelloquinObject white = Font("White", font, 0);
    const TBrelloquinObject yellow = Font("Yellow", font, 1);
    // What a click would do ("Use Key with Door"), centred just above the command bar.
    fGameObject.SetInt(XN_GameDrawActionText, kActionTextAtRect, false);
    fGameObject.SetLink(XN_GameActionTextFont, white, false);
    // Layout(kActionText) places the text. kActionTextAtRect centres it there.
    fGameObject.SetRect(XN_GameActionTextRect, Layout(kActionText).Rect(), false);

    // The cursor: a white arrow, yellow over something that can be used.
    const TBrelloquinObject cursor = Create(eCursors, fGameObject, XN_GameCursors, "Arrow");
    // Column 0 is the inactive frame and column 1 the active one. Each is a 16×16 cut, so column 1
    // is the rectangle (16, 0, 16, 16).
    for (const auto& [field, column] : {std::pair{XN_CursorInactiveAnimation, 0}, std::pair{XN_CursorActiveAnimation, 1}})
    {
        const TBrelloquinObject animation = cursor.GetLink(field);
        TSpriteList frames;
        frames.push_back(Sprite(cursorPicture, wxRect(column * 16, 0, 16, 16)));
        animation.SetSprites(XN_AnimationSprites, frames, false);
        animation.SetInt(XN_AnimationPause, 100, false);
        // The hot spot is the picture's top-left, the tip of the arrow.
        animation.SetPoint(XN_AnimationCenter, wxPoint(0, 0), false);
    }

    // The command bar and the inventory.
    const TBrelloquinObject bar = Interface("Commands", "MainInterface", kCommandBar, commands);
    // Owner kCommandBar makes each polygon local to the bar.
    fLook = Button(bar, "Look", kButtonCommand, kLookButton, kCommandBar);
    fUse = Button(bar, "Use", kButtonCommand, kUseButton, kCommandBar);
    fTake = Button(bar, "Take", kButtonCommand, kTakeButton, kCommandBar);
    // Each button gets its part of the plain and highlighted bar pictures and the arrow cursor.
    for (const auto& [button, where] : {std::pair{fLook, kLookButton}, std::pair{fUse, kUseButton}, std::pair{fTake, kTakeButton}})
        CommandButton(button, where, commands, commandsActive, cursor);
    // Look and Use serve characters too (a new button serves objects only); the player's own
    // character is left out.
    for (const TBrelloquinObject& button : {fLook, fUse})
        button.SetInt(XN_ButtonUse, kUseOnAll, false);
    // Use combines: an item clicked with it becomes the first object of "Use key with door".
    fUse.SetInt(XN_ButtonCommandType, kCommandCombined, false);
    // A Texts object named "Use with" becomes the Use button's conjunction. Its wording "with"
    // joins the two objects of a combined command.
    SetWording(Create(eTexts, fUse, XN_ButtonConjunction, "Use with"), "with");
    // Look is both the bar's standard and its starting active command, matching the game's active
    // command set below.
    bar.SetLink(XN_InterfaceStandardCommand, fLook, false);
    bar.SetLink(XN_InterfaceActiveCommand, fLook, false);
    const TBrelloquinObject inventory = Interface("Inventory", "Inventory", kInventory, inventoryPicture);
    int slotNumber = 1;
    // The four slots are named "Slot 1" to "Slot 4" in layout order, each with a polygon local to
    // the inventory.
    for (const ELayout slot : {kSlot1, kSlot2, kSlot3, kSlot4})
        Button(inventory, wxString::Format("Slot %d", slotNumber++), kButtonItemSlot, slot, kInventory);
    fGameObject.SetLink(XN_GameActiveCommand, fLook, false);

    // The key as an item.
    const TBrelloquinObject keyItem = Create(eObjects, fGameObject, XN_GameItems, "Key item");
    keyItem.SetBool(XN_ObjectIsItem, true, false);
    SetWording(keyItem.GetLink(XN_ObjectName), "Key");
    // The item sprite has the size of the scene key's layout rectangle.
    keyItem.GetLink(XN_ObjectSprite)
        .SetSprite(XN_SpriteSprite, Sprite(key, wxRect(0, 0, Layout(kKey).width, Layout(kKey).height)), false);

    // Scenes.
    const TBrelloquinObject gardenScene = Scene("Garden", garden, gardenMusic);
    const TBrelloquinObject hallScene = Scene("Hall", hall, hallMusic);
    const TBrelloquinObject menuScene = Scene("Menu", menu, wxString());
    // The game starts in the garden, with the hero placed at HeroStart.
    fGameObject.SetLink(XN_GameFirstScene, gardenScene, false);

    // The door's centre x with y 215. This point is the walk target of both door objects and of
    // GardenReturn, and a way point, so the hero can reach it.
    const wxPoint doorStep(Layout(kDoor).Centre().x, 215);
    // The far point is raised 5 pixels above its layout point. Its size of 50 and the near point's
    // 100 scale the hero between them, and the door step is a plain way point.
    WaySystem(gardenScene, Layout(kGardenFloor).Rect(),
              {{Layout(kFarPoint).Point() - wxPoint(0, 5), 50}, {Layout(kNearScaling).Point(), 100}, {doorStep, -1}});
    // The hall has two plain way points: the entrance and the cutscene target.
    WaySystem(hallScene, Layout(kHallFloorArea).Rect(),
              {{Layout(kHallEntrance).Point(), -1}, {Layout(kCutsceneTarget).Point(), -1}});

    // These live on the garden scene. The well script reaches WellUsed and WellUses there by the
    // paths ".SceneConditions[WellUsed]" and ".SceneValues[WellUses]".
    const TBrelloquinObject doorOpen = Condition(gardenScene, XN_SceneConditions, "DoorOpen");
    const TBrelloquinObject keyTaken = Condition(gardenScene, XN_SceneConditions, "KeyTaken");
    const TBrelloquinObject wellUsed = Condition(gardenScene, XN_SceneConditions, "WellUsed");
    const TBrelloquinObject wellUses = Create(eValues, gardenScene, XN_SceneValues, "WellUses");
    // It starts at 0, and each use of the well adds 1 through useWell.
    wellUses.SetInt(XN_ValueInt, 0, false);
    // HallSeen marks that the first-entry cutscene has run. LampLit is set by the keeper's "Any
    // news?" answer.
    const TBrelloquinObject hallSeen = Condition(hallScene, XN_SceneConditions, "HallSeen");
    const TBrelloquinObject lampLit = Condition(hallScene, XN_SceneConditions, "LampLit");

    // The characters.
    const TBrelloquinObject hero = Create(eCharacters, fGameObject, XN_GameCharacterLinks, "Hero");
    SetWording(hero.GetLink(XN_CharacterName), "Hero");
    // This fills the hero's current outfit from its own sheet.
    Dress(hero, heroSheet);
    hero.SetLink(XN_CharacterFont, white, false);
    hero.SetLink(XN_CharacterActiveDialogFont, yellow, false);
    hero.SetLink(XN_CharacterInactiveDialogFont, white, false);
    // The dialog choices are drawn in this area, kDialogSpace apart, in yellow when active and
    // white otherwise.
    hero.SetRect(XN_CharacterDialogArea, Layout(kDialogArea).Rect(), false);
    hero.SetInt(XN_CharacterDialogVerticalSpace, kDialogSpace, false);
    hero.SetLink(XN_CharacterDialogCursor, cursor, false);
    hero.SetLink(XN_CharacterInterfaces, bar, false);
    hero.SetLink(XN_CharacterInterfaces, inventory, false);
    // A 1×1 marker with no shown name or picture. It only gives the hero's start point and facing.
    const TBrelloquinObject heroStart = SceneObject(gardenScene, "HeroStart", wxString(),
                                                    wxRect(Layout(kHeroStart).Point(), wxSize(1, 1)),
                                                    Layout(kHeroStart).Point());
    heroStart.SetInt(XN_ObjectDirection, kDirectionFront, false);
    hero.SetLink(XN_CharacterStartObject, heroStart, false);
    // Together with the first scene this decides where play begins.
    fGameObject.SetLink(XN_GameFirstCharacter, hero, false);

    const TBrelloquinObject keeper = Create(eCharacters, fGameObject, XN_GameCharacterLinks, "Keeper");
    SetWording(keeper.GetLink(XN_CharacterName), "Keeper");
    Dress(keeper, keeperSheet);
    // The keeper speaks in the yellow font.
    keeper.SetLink(XN_CharacterFont, yellow, false);
    const TBrelloquinObject keeperStart = SceneObject(hallScene, "KeeperStart", wxString(),
                                                      wxRect(Layout(kKeeper).Point(), wxSize(1, 1)),
                                                      Layout(kKeeper).Point());
    // Direction 180 maps to sheet row 2 in Dress.
    keeperStart.SetInt(XN_ObjectDirection, 180, false);
    keeper.SetLink(XN_CharacterStartObject, keeperStart, false);

    // Garden objects.
    const TBrelloquinObject hallEntrance = SceneObject(hallScene, "HallEntrance", wxString(),
                                                       wxRect(Layout(kHallEntrance).Point(), wxSize(1, 1)),
                                                       Layout(kHallEntrance).Point());
    hallEntrance.SetInt(XN_ObjectDirection, kDirectionFront, false);
    // The walk target of the cutscene on first entering the hall.
    const TBrelloquinObject cutsceneTarget = SceneObject(hallScene, "HallCentre", wxString(),
                                                         wxRect(Layout(kCutsceneTarget).Point(), wxSize(1, 1)),
                                                         Layout(kCutsceneTarget).Point());

    // The closed door shows only while DoorOpen is false, because the condition is negated.
    const TBrelloquinObject door = SceneObject(gardenScene, "Door", "Door", Layout(kDoor).Rect(), doorStep, closedDoor);
    door.SetLink(XN_ObjectCondition, doorOpen, false);
    door.SetBool(XN_ObjectConditionNegate, true, false);
    LookAction(door, XN_ObjectActions, "The door is locked.");
    // The key opens the door and stays in the inventory.
    Action(door, XN_ObjectActions, "Unlock", kActionCommand,
           {Part(kPartSetCondition, doorOpen)}, fUse, keyItem);
    Action(door, XN_ObjectActions, "Use", kActionCommand, {Line("It is locked. Where is the key?")},
           fUse);

    // The open door shows only while DoorOpen is true. It takes the closed door's place, with the
    // same walk point.
    const TBrelloquinObject doorway =
        SceneObject(gardenScene, "OpenDoor", "Open door", Layout(kOpenDoor).Rect(), doorStep, openDoor);
    doorway.SetLink(XN_ObjectCondition, doorOpen, false);
    // Through the door with a fade; the first time, a cutscene: a walk, a line and a pause.
    Action(doorway, XN_ObjectActions, "Enter the hall", kLeftClickAtOnce,
           {Part(kPartChangeToObjectScene, hallEntrance, hero, 1, kDirectionFront),
            Part(kPartIfCondition, hallSeen, {}, 1),
            Part(kPartSetCondition, hallSeen),
            Numbers(kPartCutscene, 0),
            Part(kPartWalkToObject, hero, cutsceneTarget, 1),
            Line("What a quiet hall."),
            Numbers(kPartWait, 10, 1),
            Numbers(kPartCutscene, 1),
            Part(kPartEndIf)});

    // The sound part's ints are 100, 0 and 1. Its path is the package entry of the pickup sound.
    TPart pickupSound = Numbers(kPartPlaySound, 100, 0, 1);
    pickupSound.path = pickup;
    // The walk point is 40 pixels left of and 12 below the key's centre.
    const TBrelloquinObject sceneKey =
        SceneObject(gardenScene, "Key", "Key", Layout(kKey).Rect(), Layout(kKey).Centre() + wxPoint(-40, 12), key);
    sceneKey.SetLink(XN_ObjectCondition, keyTaken, false);
    sceneKey.SetBool(XN_ObjectConditionNegate, true, false);
    LookAction(sceneKey, XN_ObjectActions, "A small key in the grass.");
    // Setting KeyTaken hides the scene key through its negated condition. The item part then adds
    // the key to the inventory, and the sound plays last.
    Action(sceneKey, XN_ObjectActions, "Take", kActionCommand,
           {Part(kPartSetCondition, keyTaken), Part(kPartItem, keyItem, {}, 0, 1), pickupSound},
           fTake);

    // The walk point is below the chest's centre, at y 245.
    const TBrelloquinObject chestObject = SceneObject(gardenScene, "Chest", "Chest", Layout(kChest).Rect(),
                                                      wxPoint(Layout(kChest).Centre().x, 245), chest);
    LookAction(chestObject, XN_ObjectActions, "An old chest. Something sparkles.");
    Action(chestObject, XN_ObjectActions, "Take", kActionCommand, {Line("It is far too heavy.")},
           fTake);
    // Sparkles over the chest. With the camera this far back a particle unit is one pixel, and
    // the world's origin is the middle of the window with y pointing up.
    const TBrelloquinObject sparkles =
        Create(eParticleContainers, fGameObject, XN_GameParticleContainerLinks, "Sparkles");
    // The camera sits at z = −kHeight/2, so the particle units work out to pixels.
    sparkles.SetFloat(XN_ParticleContainerCameraZPosition, -kHeight / 2.0f, false);
    sparkles.SetFloat(XN_ParticleContainerCameraZoom, 1.0f, false);
    sparkles.SetInt(XN_ParticleContainerLeadTime, 1, false);
    const TBrelloquinObject particle = Create(eParticles, sparkles, XN_ParticleContainerParticles, "Sparkle");
    const wxRect box = Layout(kSparkleBox).Rect();
    particle.SetPath(XN_ParticleTexture, wxFileName(sparkle), false);
    particle.SetInt(XN_ParticleEmitterType, kBoxEmitter, false);
    // This converts the box centre to particle coordinates. For example, a box centred at x 500 in
    // a 640-wide window gives 180; y is mirrored the same way around the window's middle.
    particle.SetFloat(XN_ParticleXPos, static_cast<float>(box.x + box.width / 2 - kWidth / 2), false);
    particle.SetFloat(XN_ParticleYPos, static_cast<float>(kHeight / 2 - (box.y + box.height / 2)), false);
    // The emitter is 20 pixels narrower and 30 pixels shorter than the layout box, so sparkles
    // start inside it.
    particle.SetFloat(XN_ParticleEmitterWidth, static_cast<float>(box.width - 20), false);
    particle.SetFloat(XN_ParticleEmitterHeight, static_cast<float>(box.height - 30), false);
    // Slowly upwards: a blend of 1 keeps each particle's own velocity against the uniform force.
    particle.SetInt(XN_ParticleRotationX, 0, false);
    particle.SetInt(XN_ParticleForceType, 0, false);
    particle.SetFloat(XN_ParticleForceBlend, 1.0f, false);
    particle.SetInt(XN_ParticlePhiX, 30, false);
    particle.SetInt(XN_ParticlePhiY, 30, false);
    particle.SetInt(XN_ParticleMaxParticles, 80, false);
    particle.SetFloat(XN_ParticlePerTime, 2.0f, false);
    particle.SetFloat(XN_ParticleMinSize, 4.0f, false);
    particle.SetFloat(XN_ParticleMaxSize, 7.0f, false);
    particle.SetFloat(XN_ParticleMinVelocity, 0.05f, false);
    particle.SetFloat(XN_ParticleMaxVelocity, 0.15f, false);
    particle.SetInt(XN_ParticleMinLife, 20, false);
    particle.SetInt(XN_ParticleMaxLife, 40, false);
    particle.SetInt(XN_ParticleMinColor, static_cast<int>(0xFFFFFFC0u), false);
    particle.SetInt(XN_ParticleMaxColor, static_cast<int>(0xFFFFFFFFu), false);
    particle.SetInt(XN_ParticleActiveStages, 0, false);
    // The chest shows the Sparkles container.
    chestObject.SetLink(XN_ObjectParticleSystem, sparkles, false);

    // The walk point is 10 pixels left of the well, at y 335.
    const TBrelloquinObject wellObject = SceneObject(gardenScene, "Well", "Well", Layout(kWell).Rect(),
                                                     wxPoint(Layout(kWell).x - 10, 335), well);
    LookAction(wellObject, XN_ObjectActions, "A deep old well.");
    // The part runs "useWell()", defined in the script made at the end of Build. The function
    // counts the use in WellUses and sets WellUsed, which shows the flower.
    TPart wellScript = Part(kPartRunScriptText);
    wellScript.string = "useWell()";
    Action(wellObject, XN_ObjectActions, "Use", kActionCommand, {wellScript}, fUse);
    // The flower is hidden until WellUsed is true, because its condition is not negated.
    const TBrelloquinObject flowerObject = SceneObject(gardenScene, "Flower", "Flower", Layout(kFlower).Rect(),
                                                       wxPoint(Layout(kFlower).Centre().x, 335), flower);
    flowerObject.SetLink(XN_ObjectCondition, wellUsed, false);
    LookAction(flowerObject, XN_ObjectActions, "A flower has grown by the well.");

    // Hall objects, the keeper's actions and the dialog.
    const TBrelloquinObject gardenReturn = SceneObject(gardenScene, "GardenReturn", wxString(),
                                                       wxRect(doorStep, wxSize(1, 1)), doorStep);
    gardenReturn.SetInt(XN_ObjectDirection, kDirectionFront, false);
    // This door has a fixed rectangle and walk point and no picture, so only its polygon makes it
    // clickable.
    const TBrelloquinObject hallDoor =
        SceneObject(hallScene, "GardenDoor", "Door to the garden", wxRect(60, 150, 60, 100), wxPoint(90, 380));
    Action(hallDoor, XN_ObjectActions, "Back to the garden", kLeftClickAtOnce,
           {Part(kPartChangeToObjectScene, gardenReturn, hero, 1, kDirectionFront)});
    // The lamp shows only once LampLit is true.
    const TBrelloquinObject lampObject = SceneObject(hallScene, "Lamp", "Lamp", Layout(kLamp).Rect(),
                                                     wxPoint(Layout(kLamp).Centre().x, 300), lamp);
    lampObject.SetLink(XN_ObjectCondition, lampLit, false);
    LookAction(lampObject, XN_ObjectActions, "The lamp is lit.");

    // The dialog belongs to the keeper. The keeper's Talk action shows it.
    const TBrelloquinObject dialog = Create(eDialogs, keeper, XN_CharacterDialogs, "Chat");
    // One row per choice: the hero's line, the keeper's answer, and the parts of the linked
    // action.
    const struct
    {
        const char* choice;
        const char* answer;
        std::vector<TPart> parts;
    } choices[] = {
        {"Nice weather today.", "It is always sunny here.", {Numbers(kPartWait, 0)}},
        {"Any news?", "I have lit the lamp for you.", {Part(kPartSetCondition, lampLit)}},
        {"Goodbye.", "Farewell.", {Numbers(kPartWait, 0)}},
    };
    // Each choice becomes one dialog part with its two texts, a return setting and a linked
    // action. Choices with nothing to do get a single zero wait as their only part.
    for (const auto& choice : choices)
    {
        const TBrelloquinObject part = Create(eDialogParts, dialog, XN_DialogDialogParts, choice.choice);
        SetWording(part.GetLink(XN_DialogPartText), Spoken(choice.choice));
        SetWording(part.GetLink(XN_DialogPartAnswerText), Spoken(choice.answer));
        // Every choice returns with kDialogReturnToEnd, so picking any choice, "Any news?"
        // included, ends the dialog.
        part.SetInt(XN_DialogPartReturn, kDialogReturnToEnd, false);
        part.SetBool(XN_DialogPartAvailable, true, false);
        Action(part, XN_DialogPartLinkedAction, choice.choice, kCalledByOtherAction, choice.parts);
    }
    LookAction(keeper, XN_CharacterActions, "The keeper of the hall.");
    // Talking uses the Use command, which serves characters because of the kUseOnAll setting
    // above.
    Action(keeper, XN_CharacterActions, "Talk", kActionCommand, {Part(kPartShowDialog, dialog)}, fUse);

    // The menu: one savegame area, Save and Back.
    menuScene.SetBool(XN_SceneIsMenu, true, false);
    // The music of the scene the menu was opened from plays on.
    menuScene.SetBool(XN_SceneContinueMusic, true, false);
    // The menu scene shows the same arrow cursor.
    menuScene.SetLink(XN_SceneCursor, cursor, false);
    // A single savegame area, written in the white font.
    menuScene.SetRects(XN_SceneSavegameAreas, {Layout(kSaveArea).Rect()}, false);
    menuScene.SetLink(XN_SceneSavegameFont, white, false);
    const TBrelloquinObject save = SceneObject(menuScene, "Save", "Save", Layout(kSaveButton).Rect(),
                                               Layout(kSaveButton).Centre());
    // The Save object's part has ints 1 and 0.
    Action(save, XN_ObjectActions, "Save", kLeftClickAtOnce, {Numbers(kPartMenuSavegame, 1, 0)});
    const TBrelloquinObject back = SceneObject(menuScene, "Back", "Back", Layout(kBackButton).Rect(),
                                               Layout(kBackButton).Centre());
    // Back returns to the scene the hero is in.
    Action(back, XN_ObjectActions, "Back", kLeftClickAtOnce, {Part(kPartChangeToCharacterScene, hero)});

    // Game-wide actions: the start, and the key bindings (their execution type is the key).
    TBrelloquinObject start;
    fGame.CreateObject(start, eActions, fGameObject, XN_GameStartAction);
    start.SetName("Start");
    // The start action makes Look the active command.
    AddParts(start, {Part(kPartSetActiveCommand, fLook)});
    // One action per case, so both 'm' and 'M' open the menu. The key value is passed as the
    // execution type.
    for (const int keyValue : {'m', 'M'})
        Action(fGameObject, XN_GameActions, "Menu", keyValue, {Part(kPartChangeScene, menuScene)});
    for (const int keyValue : {'q', 'Q'})
        Action(fGameObject, XN_GameActions, "Quit", keyValue, {Part(kPartQuit)});

    // The definition script.
    const TBrelloquinObject script = Create(eScripts, fGameObject, XN_GameScriptLinks, "Garden functions");
    wxString text;
    for (const char* line : kScript)
        text += wxString(line) + "<br/>";
    script.SetString(XN_ScriptScript, text, false);
    // As a definition script, it makes useWell available to the well's run-script part.
    script.SetInt(XN_ScriptType, kScriptTypeDefinition, false);
}

} // namespace

// Builds the demo game and writes it into folder, creating the folder and any missing parents. The
// layout script is written last. It returns false if any step fails, and logs an error only when
// the folder cannot be made.
bool WriteDemo(const wxString& folder)
{
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
    {
        wxLogError("Could not make the folder %s", folder);
        return false;
    }
    // base ends with the separator, so the names below become files inside folder.
    const wxString base = folder + wxFILE_SEP_PATH;
    // The package stages its entries in a ".demo-staging" folder inside the target.
    TDemoPackage package(base + ".demo-staging");
    TBrelloquinGame game;
    TDemoBuilder builder(game, package);
    builder.Build();
    // HasFailed is checked first, so Finish is not reached after a failed AddPicture or AddBytes.
    // Finish writes the game and its entries into kContainerName.
    if (package.HasFailed() || !package.Finish(game, base + kContainerName))
        return false;
    // The layout script is written only after the container is finished.
    return WriteLayoutScript(base + kLayoutScriptName);
}

} // namespace demo

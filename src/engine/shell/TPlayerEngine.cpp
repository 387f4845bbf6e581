// TPlayerEngine: the engine global, game loading and game initialisation.
#include "engine/shell/TPlayerEngine.h"

#include "data/game/kinds/core/GameTables.h"
#include "data/files/GameXMLNames.h"
#include "data/game/TBrelloquinGame.h"
#include "data/files/TComposedFileRegistry.h"
#include "data/model/TObjectList.h"
#include "data/files/TScrambleKeys.h"
#include "engine/action/TActionList.h"
#include "engine/action/TAnimationList.h"
#include "engine/interface/TTextDisplay.h"
#include "engine/scene/TActionAreaRuntime.h"
#include "engine/scene/TActionService.h"
#include "engine/scene/TAnimationService.h"
#include "engine/scene/TRuntimeCharacterBase.h"
#include "engine/scene/TSceneRuntime.h"
#include "engine/shell/TCursorManager.h"
#include "engine/shell/TLoadingScreen.h"
#include "engine/shell/TSaveGameSlot.h"
#include "render/gl/TRenderer.h"
#include "render/sound/TMixerSoundSystem.h"

#include <wx/log.h>

namespace {

TPlayerEngine* gEngine = nullptr;

// The game file's extensions that name a packed container (compared as written).
bool IsPackedExtension(const wxString& extension)
{
    return extension == "brq" || extension == "exe";
}

} // namespace

TPlayerEngine::TPlayerEngine()
{
    fGame = new TBrelloquinGame();
    gEngine = this;
    TSceneHost::Install(this);
    TActionService::Install(&TActionList::Get());
    TAnimationService::Install(&TAnimationList::Get());
    TCharacterTextService::Install(this);
    TCharacterInterfaceService::Install(this);
    TInterfaceHost::Install(this);
    fScene = std::make_unique<TSceneRuntime>(*this);
    fScene->SetFontList(fFontList);
}

TPlayerEngine::~TPlayerEngine()
{
    // The texts end their speakers' talk animations and speech: characters, animations and the
    // sound system must still be there.
    PurgeTexts();
    if (TCharacterTextService::Get() == this)
        TCharacterTextService::Install(nullptr);
    // Display objects deleted from here on need not leave the command state: it goes with the engine.
    if (TSceneHost::Get() == this)
        TSceneHost::Install(nullptr);
    if (TCharacterInterfaceService::Get() == this)
        TCharacterInterfaceService::Install(nullptr);
    if (TInterfaceHost::Get() == this)
        TInterfaceHost::Install(nullptr);
    // The scene's objects hand their animations back while the animation list still holds them.
    if (fCurrentView == fScene.get())
        fCurrentView = nullptr;
    fScene.reset();
    // The buttons hand their animations back while the animation list still holds them.
    DeleteInterfaces();
    // The cursor entries unload their animations while the animation list still holds them.
    DeleteCursorManager();
    if (TAnimationService* animations = TAnimationService::Get())
        animations->DeleteAllAnimations();
    if (TActionService* actions = TActionService::Get())
        actions->DeleteAllActions();
    if (TAnimationService::Get() == &TAnimationList::Get())
        TAnimationService::Install(nullptr);
    if (TActionService::Get() == &TActionList::Get())
        TActionService::Install(nullptr);
    TComposedFileRegistry::CloseExtraComposedFiles();
    DeleteActionAreas();
    for (TRuntimeCharacterBase* character : fCharacters)
        delete character;
    fCharacters.clear();
    if (gEngine == this)
        gEngine = nullptr;
}

bool TPlayerEngine::ShowsSystemPointer() const
{
    TObjectList cursors;
    fGame->GetObjects(eCursors, cursors, false);
    return cursors.Empty();
}

TDisplayObject* TPlayerEngine::FindDisplayObject(const TBrelloquinObject& object)
{
    if (fScene)
        if (TDisplayObject* display = fScene->FindDisplayObject(object))
            return display;
    // A character in another scene is still found: its animations run wherever it is.
    for (TRuntimeCharacterBase* character : fCharacters)
        if (*character == object)
            return character;
    return FindInterfaceButton(object);
}

void TPlayerEngine::SetCursor(int id, bool byCursorId)
{
    if (fCursorManager)
        fCursorManager->SetCursor(id, byCursorId);
}

void TPlayerEngine::ShowItemAtCursor(const TBrelloquinObject& item)
{
    if (fCursorManager)
        fCursorManager->ShowItem(item);
}

void TPlayerEngine::ClearItemAtCursor()
{
    if (fCursorManager)
        fCursorManager->ClearItem();
}

void TPlayerEngine::ResetCommand()
{
    fCommandState.ResetEvent();
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    gameObject.ClearLink(XN_GameSavedObject, false);
    // The saved object may be deleted with the scene; forgetting it keeps no dangling pointer.
    fCommandState.ClearSavedObject();
    fCommandState.ClearItem(true);
    fCommandState.ClearCurrentObject();
    // The interfaces hovered before start no leave actions.
    fHoveredInterfaces.clear();
}

bool TPlayerEngine::UpdateScrolling()
{
    return fScene->GetScrolling().UpdateScrolling();
}

void TPlayerEngine::KeepCharacterInView(const TBrelloquinObject& character)
{
    fScene->GetScrolling().KeepCharacterInView(character);
}

void TPlayerEngine::CenterOnCharacter()
{
    fScene->GetScrolling().CenterOnCharacter();
}

void TPlayerEngine::ScrollToPoint()
{
    fScene->GetScrolling().ScrollToPoint();
}

TPlayerEngine* TPlayerEngine::GetEngine()
{
    return gEngine;
}

bool TPlayerEngine::LoadGameFile(const wxString& path, TXMLReader& reader)
{
    fGameFileName = wxFileName(path);
    if (!fGameFileName.IsAbsolute())
        fGameFileName.MakeAbsolute();
    if (!fGameFileName.FileExists())
        return false;
    TSaveGameSlot::SetSaveGameFolder(fGameFileName.GetFullPath());

    wxFileName entryPath(path);
    const wxString extension = entryPath.GetExt();
    if (IsPackedExtension(extension))
    {
        if (!TComposedFileRegistry::OpenMainComposedFile(fGameFileName.GetFullPath(), TScrambleKeys::GetDataFileKey()))
            return false;
        int last = TComposedFileRegistry::GetMainComposedFile().GetEntryCount();
        if (last > 0)
            --last;
        // The game document is the main container's last entry.
        entryPath.SetExt(extension + wxString::Format("#v#-01#%05d#", last));
    }
    if (!fGame->Load(entryPath, reader))
        return false;

    TLoadingSettings settings;
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    if (!gameObject.IsEmpty())
    {
        TObjectList loadings;
        fGame->GetObjects(eLoadings, loadings, false);
        if (!loadings.Empty())
            FillLoadingSettings(settings, *loadings.Front());
    }
    SetLoadingSettings(settings);

    TComposedFileRegistry::OpenExtraComposedFiles(
        TScrambleKeys::GetDataFileKey(),
        gameObject.GetInt(XN_GameGameComposedFiles), gameObject.GetPath(XN_GameGameComposedFile).GetFullPath(),
        gameObject.GetInt(XN_GameSceneComposedFiles), gameObject.GetPath(XN_GameSceneComposedFile).GetFullPath(),
        gameObject.GetInt(XN_GameCharacterComposedFiles),
        gameObject.GetPath(XN_GameCharacterComposedFile).GetFullPath(),
        gameObject.GetInt(XN_GameInterfaceComposedFiles),
        gameObject.GetPath(XN_GameInterfaceComposedFile).GetFullPath(),
        gameObject.GetInt(XN_GameMovieComposedFiles), gameObject.GetPath(XN_GameMovieComposedFile).GetFullPath());
    // The main loop holds the button by it from the first pass, before the game listener is registered.
    DeriveFromGame(XN_GameHoldTime, false);
    return true;
}

bool TPlayerEngine::InitGame(TXMLReader& reader, const wxString& language)
{
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    if (TRenderer* renderer = TRenderer::GetRenderer())
    {
        renderer->SetTextureFilters(gameObject.GetInt(XN_GameMinificationFilter),
                                    gameObject.GetInt(XN_GameMagnificationFilter));
        renderer->SetPictureCacheSize(gameObject.GetInt(XN_GamePictureCacheSize));
    }

    fWindowSize = gameObject.GetPoint(XN_GameWindowResolution);
    Reset(fWindowSize.x, fWindowSize.y);
    if (fLoadingScreen)
        fLoadingScreen->Reset(fWindowSize.x, fWindowSize.y);
    SetupLoadingScreen();

    if (!fGame->LoadFromReader(reader, false, this, nullptr))
    {
        wxLogError("Error loading game data from file '%s'", fGameFileName.GetFullPath());
        return false;
    }
    // The game object was read again with the tables.
    fGame->GetGameObject(gameObject);

    SelectLanguage(language);
    if (fCursorManager)
        fCursorManager->AddGameCursors(*fGame);
    fScrollSpeed = static_cast<float>(gameObject.GetInt(XN_GameScrollSpeed)) / 1000.0f;
    InitRuntime();
    fCurrentView = fScene.get();

    if (fLoadingScreen)
        fLoadingScreen->StopMusic(fSoundSystem);
    delete fLoadingScreen;
    fLoadingScreen = nullptr;
    return true;
}

void TPlayerEngine::SelectLanguage(const wxString& language)
{
    fChosenLanguage = TBrelloquinObject();
    if (!language.empty())
    {
        TObjectList languages;
        fGame->GetObjects(eLanguages, languages, false);
        for (const auto& candidate : languages)
            if (candidate->GetName() == language)
            {
                fChosenLanguage = *candidate;
                break;
            }
        if (fChosenLanguage.IsEmpty() && !languages.Empty())
            fChosenLanguage = *languages.Front();
    }
    // As the game was read: its language field is no choice.
    DeriveFromGame(XN_GameStandardLanguage, true);
}

TBrelloquinObject TPlayerEngine::LanguageShown() const
{
    if (!fChosenLanguage.IsEmpty())
        return fChosenLanguage;
    TBrelloquinObject gameObject;
    fGame->GetGameObject(gameObject);
    const TBrelloquinObject& standard = gameObject.GetLink(XN_GameStandardLanguage);
    if (!standard.IsEmpty() && standard.GetId().fTableId == eLanguages)
        return standard;
    TObjectList languages;
    fGame->GetObjects(eLanguages, languages, false);
    return languages.Empty() ? TBrelloquinObject() : TBrelloquinObject(*languages.Front());
}

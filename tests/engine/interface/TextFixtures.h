// TextFixtures: shown texts in a small running game: texts with wording and speech made through
// the API, a font whose every character is 10 x 20, a sound system whose output the test pulls
// (speech plays exactly as long as the test lets it), a manual clock, and characters that record
// their talk animations.
#pragma once

#include "engine/scene/SceneFixtures.h"

#include "PullAudioOutput.h"
#include "ScopedClock.h"
#include "ScopedTempDir.h"
#include "SoundFixtures.h"
#include "data/files/TSprite.h"
#include "engine/interface/TTextDisplay.h"
#include "render/gl/TRuntimeFontList.h"
#include "render/sound/TMixerSoundSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace texttest {

using namespace scenetest;

// Writes down the calls that texts make on their speaker.
class TTalkingCharacter : public TFakeCharacter
{
public:
    using TFakeCharacter::TFakeCharacter;
    void Stop(bool showStanding) override { fCalls.push_back(showStanding ? "stop standing" : "stop"); }
    void ShowTalkAnimation() override { fCalls.push_back("talk"); }
    void EndTalkAnimation() override { fCalls.push_back("end talk"); }
    bool IsWalking() override { return fWalking; }

    std::vector<std::string> fCalls;
    bool fWalking = false;
};

class TTextWorld : public TSceneWorld
{
public:
    static constexpr int kSampleRate = 44100;

    explicit TTextWorld(const wxString& fontPicture = {})
    {
        fFont = fGame.Create(eFonts, Game(), XN_GameFontLinks, "Plain");
        fFont.SetRects(XN_FontLetters, {wxRect(0, 0, 10, 20)}, false);
        fFont.SetString(XN_FontAlphabet, "a", false);
        fFont.SetInt(XN_FontSpaceWidth, 10, false);
        fFont.SetInt(XN_FontLetterSpacing, 0, false);
        if (!fontPicture.empty()) {
            TSprite sprite{wxFileName(fontPicture)};
            sprite.SetCutting(wxRect(0, 0, 10, 20));
            fFont.SetSprite(XN_FontSprite, sprite, false);
        }
        TObjectList fonts;
        fonts.PushBack(fFont);
        fFonts.Build(fonts);
        auto output = std::make_unique<PullAudioOutput>();
        fOutput = output.get();
        fSounds = std::make_unique<TMixerSoundSystem>(std::move(output));
    }

    // A text of the game with its wording (and speech file) in the current language.
    TBrelloquinObject MakeText(const wxString& name, const wxString& wording, const wxString& speech = {})
    {
        // Texts belong to game objects: this one is the name of an item.
        const TBrelloquinObject item = fGame.Create(eObjects, Game(), XN_GameItems, name);
        const TBrelloquinObject text = item.GetLink(XN_ObjectName);
        text.SetName(name);
        const TTextLanguage entry = TText(text).GetTextLanguage();
        entry.SetString(XN_TextLanguageText, wording, false);
        if (!speech.empty())
            entry.SetPath(XN_TextLanguageSound, wxFileName(speech), false);
        return text;
    }
    // A speech file that plays for frames samples.
    wxString Speech(const wxString& name, int frames)
    {
        return fDir.Write(name, SoundFixtures::MakeWav(kSampleRate, 1, std::vector<int16_t>(frames, 8000)));
    }
    std::unique_ptr<TTalkingCharacter> MakeSpeaker(const wxString& name)
    {
        const TBrelloquinObject character = fGame.Create(eCharacters, Game(), XN_GameCharacterLinks, name);
        character.SetLink(XN_CharacterFont, fFont, false);
        character.SetLink(XN_CharacterScene, fScene, false);
        return std::make_unique<TTalkingCharacter>(character);
    }

    // A text on a new ActiveTexts record, with the sound system as its receiver.
    std::unique_ptr<TTextDisplay> Show(const TBrelloquinObject& text, TRuntimeCharacterBase* speaker = nullptr,
                                       const wxPoint& point = {0, 0}, bool background = false)
    {
        TBrelloquinObject record;
        fGame.CreateSaveGameObject(record, eActiveTexts, text);
        return std::make_unique<TTextDisplay>(record, text, fFonts, fSounds.get(), speaker, 0, fFont, point,
                                              background);
    }
    // Plays the sound output on for that many frames.
    void Play(int frames) { fOutput->Pull(frames); }

    ScopedClock fClock;
    ScopedTempDir fDir;
    TBrelloquinObject fFont;
    TRuntimeFontList fFonts;
    PullAudioOutput* fOutput = nullptr;
    std::unique_ptr<TMixerSoundSystem> fSounds;
};

} // namespace texttest

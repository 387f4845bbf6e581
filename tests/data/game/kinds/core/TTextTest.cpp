// Tests of texts: the current language, look-ups, value tags and display names.
#include "data/game/KindTestGame.h"

#include <gtest/gtest.h>

using namespace kindtest;

namespace {

// Relies on the test game holding at least one language from the start, because the front of the
// list is read without a check.
TBrelloquinObject FirstLanguage(const TKindTestGame& db)
{
    TObjectList languages;
    db.GetObjects(eLanguages, languages, true);
    return *languages.Front();
}

// Writes the wording, and the sound path only when one is given, into the text's existing entry
// for the language. No entry is created here, so the language must already have one. In these
// tests that holds for languages created before the text, and not for a language added afterwards.
void SetWording(const TText& text, const TBrelloquinObject& language, const wxString& wording,
                const wxString& sound = {})
{
    const TTextLanguage entry = text.GetTextLanguageById(language.GetId().fObjectId);
    ASSERT_FALSE(entry.IsEmpty());
    entry.SetString(XN_TextLanguageText, wording, false);
    if (!sound.empty())
        entry.SetPath(XN_TextLanguageSound, wxFileName(sound), false);
}

TEST(TText, ReadsTheCurrentLanguage)
{
    TKindTestGame db;
    const TBrelloquinObject english = FirstLanguage(db);
    const TBrelloquinObject german = db.Create(eLanguages, db.Game(), XN_GameLanguages, "German");
    // Created after German, so the text has entries for both languages and SetWording can fill
    // each.
    const TText text = db.Create(eTexts, TBrelloquinObject(), -1, "greeting");
    SetWording(text, english, "Hello", "speech/hello.ogg");
    SetWording(text, german, "Hallo");

    // The current language is static state shared by every text, so each test sets it before
    // reading.
    TText::SetCurrentLanguage(english);
    EXPECT_EQ(english.GetId().fObjectId, TText::GetCurrentLanguageId());
    EXPECT_EQ("Hello", text.GetText());
    wxString wording;
    wxFileName sound;
    text.GetTextAndSound(wording, sound);
    EXPECT_EQ("Hello", wording);
    // Only the file name of speech/hello.ogg is compared.
    EXPECT_EQ("hello.ogg", sound.GetFullName());

    TText::SetCurrentLanguage(german);
    EXPECT_EQ("Hallo", text.GetText());
    text.GetTextAndSound(wording, sound);
    // The German entry has no sound, so the sound comes back invalid instead of keeping the
    // English one from the call above.
    EXPECT_FALSE(sound.IsOk());

    // Neither an empty object nor a value is accepted as a language, so German stays current after
    // both calls.
    TText::SetCurrentLanguage(TBrelloquinObject());
    TText::SetCurrentLanguage(db.Create(eValues, TBrelloquinObject(), -1));
    EXPECT_EQ(german.GetId().fObjectId, TText::GetCurrentLanguageId()) << "only languages can become current";
}

TEST(TText, WithoutAnEntryForTheCurrentLanguageTheTextIsEmpty)
{
    TKindTestGame db;
    const TText text = db.Create(eTexts, TBrelloquinObject(), -1);
    SetWording(text, FirstLanguage(db), "only here", "a.ogg");
    // Made after the text, so the text has no entry for this language.
    const TBrelloquinObject later = db.Create(eLanguages, db.Game(), XN_GameLanguages, "later");
    TText::SetCurrentLanguage(later);
    EXPECT_TRUE(text.GetTextLanguage().IsEmpty());
    EXPECT_TRUE(text.GetText().empty()) << "no fallback to another language";
    // Both outputs start filled, to show that GetTextAndSound empties them when the entry is
    // missing.
    wxString wording = "old";
    wxFileName sound("old.ogg");
    text.GetTextAndSound(wording, sound);
    EXPECT_TRUE(wording.empty());
    EXPECT_FALSE(sound.IsOk());
    // An id that matches no language also yields an empty entry.
    EXPECT_TRUE(text.GetTextLanguageById(12345).IsEmpty());
}

// One row of the tag table: the input, the value ReplaceValueTags is expected to return, and the
// text it leaves behind.
struct TagCase
{
    const char* text;
    bool ok;
    const char* expected;
};

// Names match case-sensitively, and unknown or empty names become '?'. With two values named dup,
// the expected 1 belongs to the first one created. An unclosed tag makes the call return false and
// stays as written, while complete tags before it are still replaced. In the last row the tag
// starts at the second '<', and the replaced text is not scanned again, so v=points> is left over.
const TagCase kTags[] = {
    {"Score: <v=points>", true, "Score: 12"},
    {"<v=points><v=points>!", true, "1212!"},
    {"<v=debt>", true, "-5"},
    {"<v=nobody>", true, "'?'"},
    {"<v=Points>", true, "'?'"},
    {"<v=>", true, "'?'"},
    {"<v=dup>", true, "1"},
    {"no tags at all", true, "no tags at all"},
    {"<v=points> and <v=open", false, "12 and <v=open"},
    {"<v=open", false, "<v=open"},
    {"a <v=x> b <v=points> c", true, "a '?' b 12 c"},
    {"<<v=points>v=points>", true, "<12v=points>"},
};

TEST(TText, ReplaceValueTags)
{
    TKindTestGame db;
    // Creates a named value holding v. dup is made twice on purpose for the duplicate row.
    const auto value = [&](const char* name, int v) {
        const TBrelloquinObject created = db.Create(eValues, TBrelloquinObject(), -1, name);
        created.SetInt(XN_ValueInt, v, false);
    };
    value("points", 12);
    value("debt", -5);
    value("dup", 1);
    value("dup", 2);
    TObjectList values;
    // All values are passed in, and tags are looked up among them by name.
    db.GetObjects(eValues, values, true);
    for (const TagCase& c : kTags) {
        SCOPED_TRACE(c.text);
        wxString text(c.text);
        // The return value says whether every tag was closed. The text is changed in place either
        // way.
        EXPECT_EQ(c.ok, TText::ReplaceValueTags(text, values));
        EXPECT_EQ(wxString(c.expected), text);
    }
}

// The text an object owns through a field, renamed.
TText OwnedText(const TBrelloquinObject& owner, int fieldId, const wxString& name)
{
    // The owner already links a text through the field, so this only wraps that text and renames
    // it. That name is the last part of comment display names.
    const TText text(owner.GetLink(fieldId));
    text.SetName(name);
    return text;
}

TEST(TText, DisplayNamesFollowTheOwners)
{
    TKindTestGame db;
    // Comment previews read the wording of the current language.
    TText::SetCurrentLanguage(FirstLanguage(db));
    const TBrelloquinObject game = db.Game();
    const TBrelloquinObject hall = db.Create(eScenes, game, XN_GameSceneLinks, "Hall");

    const TBrelloquinObject hints = db.Create(eCommentSets, TBrelloquinObject(), -1, "Hints");
    const TBrelloquinObject entry = db.Create(eCommentSetEntries, hints, XN_CommentSetEntries, "e");
    const TText longComment = OwnedText(entry, XN_CommentSetEntryText, "t");
    SetWording(longComment, FirstLanguage(db), "Look at the lovely view");
    const TBrelloquinObject entry2 = db.Create(eCommentSetEntries, hints, XN_CommentSetEntries, "e2");
    const TText shortComment = OwnedText(entry2, XN_CommentSetEntryText, "s");
    SetWording(shortComment, FirstLanguage(db), "Hi");

    const TBrelloquinObject bob = db.Create(eCharacters, game, XN_GameCharacterLinks, "Bob");
    const TBrelloquinObject bobDialog = db.Create(eDialogs, bob, XN_CharacterDialogs, "chat");
    const TBrelloquinObject bobPart = db.Create(eDialogParts, bobDialog, XN_DialogDialogParts, "line");
    const TText bobLine = OwnedText(bobPart, XN_DialogPartText, "bobText");

    const TBrelloquinObject looseDialog = db.Create(eDialogs, TBrelloquinObject(), -1, "loose");
    const TBrelloquinObject loosePart = db.Create(eDialogParts, looseDialog, XN_DialogDialogParts, "line");
    const TText looseLine = OwnedText(loosePart, XN_DialogPartAnswerText, "looseText");

    const TBrelloquinObject lamp = db.Create(eObjects, hall, XN_SceneObjects, "Lamp");
    const TText lampName = OwnedText(lamp, XN_ObjectName, "lampName");
    const TBrelloquinObject lampAction = db.Create(eActions, lamp, XN_ObjectActions, "switch");
    const TBrelloquinObject lampPart = db.Create(eActionParts, lampAction, XN_ActionActionParts, "part");
    const TText lampPartText = db.Create(eTexts, lampPart, XN_ActionPartLink, "partText");

    const TBrelloquinObject rock = db.Create(eObjects, TBrelloquinObject(), -1, "Rock");
    const TBrelloquinObject rockAction = db.Create(eActions, rock, XN_ObjectActions, "kick");
    const TBrelloquinObject rockPart = db.Create(eActionParts, rockAction, XN_ActionActionParts, "part");
    const TText rockPartText = db.Create(eTexts, rockPart, XN_ActionPartLink, "rockText");

    const TBrelloquinObject key = db.Create(eObjects, game, XN_GameItems, "Key");
    const TText keyName = OwnedText(key, XN_ObjectName, "keyName");

    const TText orphan = db.Create(eTexts, TBrelloquinObject(), -1, "orphan");

    // Display names join owner names with ': '. A comment entry shows its set, the entry label, a
    // preview of the first 10 characters plus '...' (added even to the two-letter 'Hi') and the
    // text's name. A dialog without a character leaves an empty first part, but an object outside
    // any scene drops the scene part entirely. Texts under action parts end with the action's
    // name. Object name texts show the owner path, not their own name.
    const std::pair<const TText*, const char*> cases[] = {
        {&longComment, "Hints: CommentSetEntry: Look at th...: t"},
        {&shortComment, "Hints: CommentSetEntry: Hi...: s"},
        {&bobLine, "Bob: chat: bobText"},
        {&looseLine, ": loose: looseText"},
        {&lampPartText, "Hall: Lamp: switch"},
        {&rockPartText, "Rock: kick"},
        {&keyName, "Key"},
        {&lampName, "Hall: Lamp"},
        {&orphan, ": "},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(wxString(expected), text->GetDisplayName());
    }

    // The label is static state, so it is set back to the default for later tests.
    TText::SetCommentSetEntryLabel("Entry");
    EXPECT_EQ("Hints: Entry: Hi...: s", shortComment.GetDisplayName());
    TText::SetCommentSetEntryLabel("CommentSetEntry");
}

TEST(TText, CommentPreviewCountsCodePoints)
{
    TKindTestGame db;
    TText::SetCurrentLanguage(FirstLanguage(db));
    const TBrelloquinObject set = db.Create(eCommentSets, TBrelloquinObject(), -1, "S");
    const TBrelloquinObject entry = db.Create(eCommentSetEntries, set, XN_CommentSetEntries, "e");
    const TText text = OwnedText(entry, XN_CommentSetEntryText, "t");
    // The expected preview keeps the whole non-ASCII prefix and cuts the letters after abcdef.
    // This shows the limit of 10 counts code points, not bytes or UTF-16 units.
    SetWording(text, FirstLanguage(db), wxString::FromUTF8("\xF0\x9F\x98\x80\xC3\xA4\xC3\xB6\xC3\xBC"
                                                           "abcdefghij"));
    EXPECT_EQ(wxString::FromUTF8("S: CommentSetEntry: \xF0\x9F\x98\x80\xC3\xA4\xC3\xB6\xC3\xBC"
                                 "abcdef...: t"),
              text.GetDisplayName());
}

} // namespace

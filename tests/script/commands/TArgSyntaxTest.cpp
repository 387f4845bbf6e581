// Command syntaxes: arguments with their mandatory count, docs, flags with their checks and name
// maps, the log dump and the HTML syntax line.
#include "script/commands/TArgSyntax.h"

#include "../../ScopedLogCapture.h"
#include "../../ScopedTempDir.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/ffile.h>

namespace {

struct ArgumentCase
{
    const char* name;
    std::vector<std::pair<TArgKind, bool>> arguments;
    int mandatory;
    bool error;
};

// A mandatory argument after an optional one is logged and added as optional, so it does not
// count: "optional then mandatory" ends with 0 mandatory, and "mandatory after a gap" with 1.
const ArgumentCase kArguments[] = {
    {"mandatory then optional", {{eArgString, true}, {eArgInt, false}}, 1, false},
    {"optional then mandatory", {{eArgInt, false}, {eArgString, true}}, 0, true},
    {"two mandatory", {{eArgInt, true}, {eArgInt, true}}, 2, false},
    {"mandatory after a gap", {{eArgInt, true}, {eArgInt, false}, {eArgInt, true}}, 1, true},
};

TEST(ArgSyntax, MandatoryArgumentsComeFirst)
{
    for (const auto& c : kArguments) {
        SCOPED_TRACE(c.name);
        ScopedLogCapture log;
        TArgSyntax syntax;
        for (const auto& [kind, mandatory] : c.arguments)
            EXPECT_TRUE(syntax.AddArgument(kind, mandatory));
        EXPECT_EQ(syntax.GetKinds().size(), c.arguments.size());
        EXPECT_EQ(syntax.GetMandatoryCount(), c.mandatory);
        EXPECT_EQ(log.Contains("Can't add mandatory argument after optional argument (argument added as optional).",
                               wxLOG_Error),
                  c.error);
    }
}

// The syntax has one argument, so the second doc has nothing left to describe; it is dropped with
// a warning. AddBoolReturnDocs adds two return docs, and the second, named "false", carries the
// second text.
TEST(ArgSyntax, ASurplusArgumentDocIsDropped)
{
    ScopedLogCapture log;
    TArgSyntax syntax;
    syntax.AddArgument(eArgInt, true);
    syntax.AddArgDoc("first", "The first.");
    syntax.AddArgDoc("second", "No such argument.");
    ASSERT_EQ(syntax.GetArgDocs().size(), 1u);
    EXPECT_EQ(syntax.GetArgDocs()[0].name, "first");
    EXPECT_TRUE(log.Contains("Can't add doc, no undocumented arguments present", wxLOG_Warning));

    syntax.AddBoolReturnDocs("found", "not found");
    ASSERT_EQ(syntax.GetReturnDocs().size(), 2u);
    EXPECT_EQ(syntax.GetReturnDocs()[1].name, "false");
    EXPECT_EQ(syntax.GetReturnDocs()[1].text, "not found");
}

struct FlagCase
{
    const char* shortName;
    const char* longName;
    bool added;
    const char* error;
};

// Both names are required. The logged message sets the length rules: the short name may be at most
// 3 characters and the long name at least 4, so "abcd" fails on the short side and "lon" on the
// long side. A reused short name is reported with the new long name.
const FlagCase kFlags[] = {
    {"e", "edit", true, nullptr},
    {"sz", "size", true, nullptr},
    {"", "name", false, "TArgSyntax::AddFlag You must specify both short and long name for the flag."},
    {"n", "", false, "TArgSyntax::AddFlag You must specify both short and long name for the flag."},
    {"abcd", "long", false,
     "TArgSyntax::AddFlag Der Kurzname darf max. 3 Zeichen, der Langname muss mind. 4 Zeichen lang sein."},
    {"ab", "lon", false,
     "TArgSyntax::AddFlag Der Kurzname darf max. 3 Zeichen, der Langname muss mind. 4 Zeichen lang sein."},
    {"e", "every", false, "The flag \"every\" already exists."},
};

TEST(ArgSyntax, FlagsNeedAShortAndALongNameOnce)
{
    // One syntax serves every row, so the duplicate row finds "e" from the first row, and failed
    // rows must leave the maps untouched.
    TArgSyntax syntax;
    for (const auto& c : kFlags) {
        SCOPED_TRACE(c.longName);
        ScopedLogCapture log;
        EXPECT_EQ(syntax.AddFlag(c.shortName, c.longName, eArgBool, false), c.added);
        if (c.error)
            EXPECT_TRUE(log.Contains(c.error, wxLOG_Error));
        else
            EXPECT_TRUE(log.Entries().empty());
    }
    EXPECT_EQ(syntax.GetShortNameMap().size(), 2u);
    EXPECT_EQ(syntax.GetLongNameMap().size(), 2u);
    // index is the flag's position in add order among the flags added successfully: size came
    // second, giving 1.
    EXPECT_EQ(syntax.GetLongNameMap().at("size")->index, 1);

    wxString name = "sz";
    // The name is converted in place; an unknown name returns false and is left as it was.
    EXPECT_TRUE(syntax.ShortToLongName(name));
    EXPECT_EQ(name, "size");
    EXPECT_TRUE(syntax.LongToShortName(name));
    EXPECT_EQ(name, "sz");
    name = "xx";
    EXPECT_FALSE(syntax.ShortToLongName(name));
    EXPECT_EQ(name, "xx");
}

TEST(ArgSyntax, FlagDocsAreFoundByEitherNameAndUnknownNamesIgnored)
{
    TArgSyntax syntax;
    syntax.AddFlag("sz", "size", eArgInt, false);
    // SetFlagDoc accepts either name; the two calls with unknown names change nothing.
    syntax.SetFlagDoc("size", "The size.", "pixels", "How many.");
    syntax.SetFlagDoc("nothing", "x", "y", "z");
    syntax.SetFlagDoc("no", "x", "y", "z");
    const TArgFlag& flag = *syntax.GetShortNameMap().at("sz");
    // The label doc's name joins the short and long names with a slash.
    EXPECT_EQ(flag.labelDoc.name, "sz/size");
    EXPECT_EQ(flag.labelDoc.text, "The size.");
    EXPECT_EQ(flag.valueDoc.name, "pixels");
}

struct HtmlCase
{
    const char* name;
    std::vector<std::pair<TArgKind, bool>> arguments;
    std::vector<const char*> docs;
    bool flags;
    const char* line;
};

// Optional arguments are bracketed after ", ", so a leading optional one renders as "( [count])".
// Flags render as a trailing flags table with each flag on its own line, indented 4 spaces. A bool
// flag shows true|false, and any other flag shows its value doc name.
const HtmlCase kHtml[] = {
    {"getObject", {{eArgString, true}}, {"path_or_tuple"}, false, "<pre>getObject(path_or_tuple)</pre>\n"},
    {"getTime", {}, {}, false, "<pre>getTime()</pre>\n"},
    {"two", {{eArgObject, true}, {eArgBool, false}}, {"name1", "name2"}, false, "<pre>two(name1 [, name2])</pre>\n"},
    {"opt", {{eArgInt, false}}, {"count"}, false, "<pre>opt( [count])</pre>\n"},
    {"flagged", {{eArgInt, true}}, {"count"}, true,
     "<pre>flagged(count, {flags=1, \n    edit = true|false, \n    size = pixels})</pre>\n"},
};

TEST(ArgSyntax, WritesItsHtmlLine)
{
    ScopedTempDir dir;
    for (const auto& c : kHtml) {
        SCOPED_TRACE(c.name);
        TArgSyntax syntax;
        for (const auto& [kind, mandatory] : c.arguments)
            syntax.AddArgument(kind, mandatory);
        for (const char* doc : c.docs)
            syntax.AddArgDoc(doc, "");
        if (c.flags) {
            syntax.AddFlag("e", "edit", eArgBool, false);
            syntax.AddFlag("sz", "size", eArgInt, false);
            syntax.SetFlagDoc("sz", "", "pixels", "");
        }
        const wxString path = dir.File("syntax.html");
        {
            // The file is closed at the end of this block, so the written line is on disk before
            // it is read back.
            wxFile file(path, wxFile::write);
            ASSERT_TRUE(file.IsOpened());
            EXPECT_TRUE(syntax.WriteHtmlSyntax(c.name, file));
        }
        wxFFile file(path, "rb");
        wxString written;
        ASSERT_TRUE(file.ReadAll(&written, wxConvUTF8));
        EXPECT_EQ(written, c.line);
    }
}

TEST(ArgSyntax, DumpLogsFlagsAndArguments)
{
    TArgSyntax syntax;
    syntax.AddArgument(eArgObject, true);
    syntax.AddFlag("e", "edit", eArgBool, false);
    ScopedLogCapture log;
    syntax.Dump();
    // The dump logs one header line, then each flag and then each argument: 3 entries for one flag
    // and one argument.
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[0].text, "command-syntax:");
    EXPECT_EQ(log.Entries()[1].text, " Flag: e\tedit\ttype: bool");
    EXPECT_EQ(log.Entries()[2].text, " Arg[0]: brqobject");
    // A kind number that has no name gives empty text.
    EXPECT_EQ(TArgSyntax::KindText(17), "");
}

} // namespace

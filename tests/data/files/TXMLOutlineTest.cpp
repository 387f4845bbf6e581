#include "data/files/TXMLOutline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The whole literal, zero bytes included.
template <size_t N>
std::string Bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

struct OutlineCase
{
    std::string text;
    size_t last;
    // The root's start tag and the names up to the one at index last; empty when the scan fails.
    std::string rootTag;
    std::vector<std::string> names;
};

const OutlineCase kOutlines[] = {
    {"<r><a/><b x='>' y=\"/>\">t > u<!-- <c> --></b><c/></r>", 2, "<r>", {"a", "b", "c"}},
    {"\xEF\xBB\xBF<?xml version='1.0' encoding = \"UTF-8\"?><!-- <x> --><?pi <y>?><r a='>'>"
     "<p:a xmlns:p='u'><![CDATA[</p:a><b>]]></p:a>\n<b><b><b/></b></b ></r>",
     1, "<r a='>'>", {"p:a", "b"}},
    {"<r\n><a/><b/></r>", 0, "<r\n>", {"a"}},
    // An element ends with the end tag of its own name that no element of that name inside it takes.
    {"<r><a><a x='1'><a/></a><ab></ab><!-- </a> --><?p </a>?><![CDATA[</a>]]></a ><b/></r>", 1, "<r>", {"a", "b"}},
    // Not as far as the element asked for.
    {"<r><a/><b/></r>", 2, "", {}},
    {"<r><a/><b>", 2, "", {}},
    {"<r><a x='1/></r>", 0, "", {}},
    {"<r><!-- <a/></r>", 0, "", {}},
    {"<r/><a/>", 0, "", {}},
    // Documents whose markup the bytes do not show alone.
    {"<!DOCTYPE r [<!ENTITY e '<a/>'>]><r>&e;<a/></r>", 0, "", {}},
    {"<?xml version='1.0' encoding='ISO-8859-1'?><r><a/></r>", 0, "", {}},
    {Bytes("<\0r\0>\0<\0a\0/\0>\0<\0/\0r\0>\0"), 0, "", {}},
};

} // namespace

TEST(TXMLOutline, FindsTheTopLevelElementsThroughTheMarkup)
{
    for (const OutlineCase& c : kOutlines) {
        SCOPED_TRACE(c.text);
        TXMLOutline outline;
        ASSERT_EQ(!c.names.empty(), outline.Scan(c.text.data(), c.text.size(), c.last));
        if (c.names.empty())
            continue;
        ASSERT_GE(outline.GetRootStartEnd(), c.rootTag.size());
        EXPECT_EQ(c.rootTag, c.text.substr(outline.GetRootStartEnd() - c.rootTag.size(), c.rootTag.size()));
        ASSERT_EQ(c.names.size(), outline.GetElements().size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(c.names[i], outline.GetElements()[i].name);
            EXPECT_EQ("<" + c.names[i], c.text.substr(outline.GetElements()[i].begin, c.names[i].size() + 1));
        }
    }
}

#include "data/files/TXMLOutline.h"

#include "data/files/EncodedText.h"
#include "data/files/TXMLGuard.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// The outline of the bytes the reader's stream reads, in the encoding the guard reads them in.
bool ScanAsRead(TXMLOutline& outline, const std::string& text, size_t last)
{
    TXMLGuard::EEncoding encoding = TXMLGuard::EEncoding::eUTF8;
    size_t streamLength = 0;
    EXPECT_TRUE(TXMLGuard::Admits(text.data(), text.size(), encoding, streamLength));
    return outline.Scan(text.data(), streamLength, encoding, last);
}

} // namespace

TEST(TXMLOutline, FindsTheTopLevelElementsThroughTheMarkup)
{
    for (const OutlineCase& c : kOutlines) {
        SCOPED_TRACE(c.text);
        TXMLOutline outline;
        ASSERT_EQ(!c.names.empty(), ScanAsRead(outline, c.text, c.last));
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

// A document read in UTF-16 is followed in its units whatever name its declaration gives the
// encoding (a text editor's "Unicode" keeps naming UTF-8), with a byte order mark or without. Its
// characters are one unit each, as they are one byte each in Latin-1: the elements are where they
// are in the same text in Latin-1, at twice the offset. One read in an 8-bit encoding is not
// followed, by any of its names.
TEST(TXMLOutline, FollowsUTF16WhateverTheDeclarationNames)
{
    const std::string body = "<r a='~'><a x='>'/><b>~<!-- <c/> --></b>\n<c/></r>";
    for (const ETextEncoding encoding : {ETextEncoding::eUTF16LE, ETextEncoding::eUTF16BE}) {
        const char* const order = EncodingName(encoding);
        for (const char* declared : {"UTF-16", "utf16", order, "UTF-8", "utf8"}) {
            const std::string units = EncodedText(body, ETextEncoding::eLatin1, declared);
            const std::vector<std::pair<std::string, size_t>> elements = {
                {"a", units.find("<a ")}, {"b", units.find("<b>")}, {"c", units.find("\n<c/>") + 1}};
            for (const bool mark : {true, false}) {
                SCOPED_TRACE(std::string(order) + " named " + declared + (mark ? " with" : " without") + " a mark");
                const std::string marked = EncodedText(body, encoding, declared);
                const std::string text = mark ? marked : marked.substr(2);
                const size_t start = mark ? 2 : 0;
                TXMLOutline outline;
                ASSERT_TRUE(ScanAsRead(outline, text, 2));
                EXPECT_EQ(start + 2 * units.find("<a "), outline.GetRootStartEnd());
                ASSERT_EQ(elements.size(), outline.GetElements().size());
                for (size_t i = 0; i < elements.size(); ++i) {
                    EXPECT_EQ(elements[i].first, outline.GetElements()[i].name);
                    EXPECT_EQ(start + 2 * elements[i].second, outline.GetElements()[i].begin);
                }
            }
        }
    }
    for (const char* declared : {"ISO-8859-1", "L1", "latin-1"}) {
        SCOPED_TRACE(declared);
        TXMLOutline outline;
        EXPECT_FALSE(ScanAsRead(outline, EncodedText(body, ETextEncoding::eLatin1, declared), 2));
    }
}

// TXMLGuard: the checks a document's bytes pass before libxml2 reads them as a stream: its encoding,
// one of a closed list read where the bytes stand (UTF-8, UTF-16, and the 8-bit encodings whose
// ASCII characters are their own bytes), which libxml2 is then told to decode; the scan for
// elements crowded with attributes and for over-long texts and markup; the check of the whole
// document with libxml2's parser; and how many of the bytes the stream is given. The limits it
// holds are those every document the project writes keeps, in UTF-8.
#pragma once

#include <wx/string.h>

#include <cstddef>

class TXMLGuard
{
public:
    // More attributes on one element than any object kind has fields: such a document is refused
    // before it is parsed.
    static constexpr int kMaxAttributesPerElement = 1000;
    // A longer text, comment, CDATA section, instruction, declaration or tag (attribute values and
    // all), counted in the bytes of its UTF-8 form: such a document is refused before it is parsed.
    // libxml2 refuses most of these from ten million bytes on, but a check of the whole document
    // and a read of it as a stream each draw that line in their own places.
    static constexpr int kMaxPieceLength = 9000000;
    // The options of every parse of a document: no network, no DTD loading, no entity substitution,
    // and the encoding the guard read it in, not the one its declaration names.
    static const int kParseOptions;

    // The encodings a document is read in, each as the guard scans it.
    enum class EEncoding
    {
        eUTF8,
        eUTF16LE,
        eUTF16BE,
        eLatin1,
        eASCII,
        eWindows1252
    };
    // The name of the decoder libxml2 is told to read a document in, whatever name its declaration
    // gives the encoding: libxml2's own for UTF-16, ISO-8859-1 and ASCII, and glibc's iconv for
    // windows-1252, for which it has none; null for UTF-8, which it reads without a decoder.
    static const char* DecoderName(EEncoding encoding);

    // False, with the reason logged, for a document refused before it is parsed: one in another
    // encoding, or whose first bytes are not in the encoding its declaration names, is refused
    // unscanned. encoding: the one the document is read in. streamLength: how many of the bytes
    // the stream reads. A check of the whole document, like libxml2's tree parse, reads a text up
    // to its first zero character, or the first character its decoder does not decode, and no
    // further; the stream is stricter after the root element and breaks off there before it hands
    // out the last elements, so it is given only the bytes before it. Such a character before the
    // root's end still ends the stream too early, and the check tells what is wrong, as it always
    // did. In UTF-16, zero bytes belong to the characters: only a whole character of them is zero.
    static bool Admits(const char* bytes, size_t length, EEncoding& encoding, size_t& streamLength);
    // Runs libxml2's parser over the whole document in the encoding Admits found, with the reader's
    // options, building no elements: declarations and entities are handled as a tree parse handles
    // them, so the same documents are refused, with the same error. False with the line and
    // message of the first error.
    static bool CheckWellFormed(const char* bytes, size_t length, EEncoding encoding, int& line, wxString& message);
};

// TXMLOutline: where a document's root start tag ends and where the elements right below the root
// begin, with their names, found by following the markup in the bytes (tags and their quoted
// attribute values, comments, CDATA sections, processing instructions) without parsing them: a
// fraction of the cost of a parse, for a reader that passes over large top-level elements. Only
// documents whose markup the bytes show alone are followed: those read in UTF-8 or UTF-16 (by the
// encoding TXMLGuard found, whatever name the declaration gives it), without a document type
// declaration, whose entities could stand for markup. Nothing else is checked: what it finds is
// where a parser finds it in a well-formed document.
#pragma once

#include "data/files/TXMLGuard.h"

#include <cstddef>
#include <string>
#include <vector>

class TXMLOutline
{
public:
    struct TElement
    {
        std::string name; // as written (in UTF-8), a prefix included
        size_t begin;     // the offset of its '<' in the bytes
    };

    // Follows the bytes, read in the encoding TXMLGuard::Admits found, as far as the start tag of
    // the top-level element at index last (0-based): false for a document of another kind, and when
    // the bytes end or go wrong before that tag.
    bool Scan(const char* bytes, size_t length, TXMLGuard::EEncoding encoding, size_t last);

    // Past the '>' of the root's start tag.
    size_t GetRootStartEnd() const { return fRootStartEnd; }
    // The top-level elements from the first to the one at index last.
    const std::vector<TElement>& GetElements() const { return fElements; }

private:
    size_t fRootStartEnd = 0;
    std::vector<TElement> fElements;
};

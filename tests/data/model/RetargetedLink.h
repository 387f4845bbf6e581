// RetargetedLink: a written document with one of its links pointed at another object, as a crafted
// or damaged file would hold it, and the warning about such a link.
#pragma once

#include "data/files/XMLNames.h"
#include "data/model/TBrelloquinObject.h"

#include <gtest/gtest.h>

#include <string>

// The attributes a written link to the object has.
inline std::string LinkIds(const TBrelloquinObject& object)
{
    return std::string(
        wxString::Format("id=\"%d\" tableId=\"%d\"", object.GetId().fObjectId, object.GetId().fTableId).utf8_str());
}

// The document with the first link to from in the field after the start of the holder's element
// (its opening text, "<Scene name=\"Hall\"") pointing at to; the document must hold them.
inline std::string Retargeted(const std::string& text, const std::string& holder, const std::string& field,
                              const TBrelloquinObject& from, const TBrelloquinObject& to)
{
    const size_t holderAt = text.find(holder);
    const size_t fieldAt = holderAt == std::string::npos ? holderAt : text.find("<" + field, holderAt);
    const size_t at = fieldAt == std::string::npos ? fieldAt : text.find(LinkIds(from), fieldAt);
    EXPECT_NE(std::string::npos, at) << holder << " " << field << " " << LinkIds(from);
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + LinkIds(to) + text.substr(at + LinkIds(from).size());
}

// The warning about a link of the holder's field to target, up to the name of the target's table.
inline wxString WrongTableLinkText(const TBrelloquinObject& holder, int fieldId, const TBrelloquinObject& target)
{
    return wxString::Format("the link in field %s of '%s' (id: %d) to '%s' (id: %d) of table ", GetXMLName(fieldId),
                            holder.GetName(), holder.GetId().fObjectId, target.GetName(), target.GetId().fObjectId);
}

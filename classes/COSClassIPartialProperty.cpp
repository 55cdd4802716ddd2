// Finding a property of a class by an inexact name.
#include <cstddef>

#include <tesk/COSClassInfo.h>
#include <tesk/COSDictionary.h>

#include "classes/COSClassI.h"
#include "classes/COSClassICompFcn.h"

namespace tesk {

COSInterfacePtr COSClassI::getPartialProperty(COSString text, bool& ambiguous, COSNameID& matched)
{
    checkClass(true);
    const char* given = text.getText() ? text.getText() : "";
    // Only a name already known can be a property's exact name; asking does not intern it.
    matched = COSDictionary::queryNameID(given);
    if (!matched.isEmpty()) {
        if (COSInterfacePtr exact = getProperty(matched))
            return exact;
    }
    if (!propertyTruncationAllowed_ && !propertiesCaseInsensitive_)
        return COSInterfacePtr();

    COSNameID match;
    if (!propertyTruncationAllowed_) {
        FullCompi whole(given);
        match = getInexactMatchGivenComparison(&whole, ambiguous);
    } else if (!propertiesCaseInsensitive_) {
        TruncComp leading(given);
        match = getInexactMatchGivenComparison(&leading, ambiguous);
    } else {
        TruncCompi leading(given);
        match = getInexactMatchGivenComparison(&leading, ambiguous);
        if (ambiguous) {
            // A name that equals the text but for case wins over the longer names it begins.
            bool wholeAmbiguous = false;
            FullCompi whole(given);
            COSNameID exactButCase = getInexactMatchGivenComparison(&whole, wholeAmbiguous);
            if (!exactButCase.isEmpty()) {
                match = exactButCase;
                ambiguous = wholeAmbiguous;
            }
        }
    }

    matched = match;
    if (match.isEmpty())
        return COSInterfacePtr();
    COSInterfacePtr property = getProperty(match);
    if (property && info_ && info_->doesInexactPropertyNameIssueWarning())
        omIssueInexactPropertyWarningForZUV(given, match.getText());
    return property;
}

COSNameID COSClassI::getInexactMatchGivenComparison(CompFcn* comparison, bool& ambiguous)
{
    ambiguous = false;
    // Signed, so that an empty list gives high = -1 and no search at all.
    const auto count = static_cast<std::ptrdiff_t>(propertyNames_.size());
    auto nameAt
        = [this](std::ptrdiff_t index) { return propertyNames_[static_cast<std::size_t>(index)].getText(); };

    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = count - 1;
    std::ptrdiff_t middle = 0;
    std::ptrdiff_t found = -1;
    int order = 0;
    bool compared = false;
    while (low <= high) {
        middle = low + (high - low) / 2;
        order = comparison->compare(nameAt(middle));
        compared = true;
        if (order == 0) {
            found = middle;
            break;
        }
        if (order > 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // The search can step past a match that sorts beside the last name compared.
    if (found < 0 && compared) {
        std::ptrdiff_t neighbour = order > 0 ? middle + 1 : middle - 1;
        if (neighbour >= 0 && neighbour < count && comparison->compare(nameAt(neighbour)) == 0)
            found = neighbour;
    }
    if (found < 0)
        return COSNameID();

    const char* match = nameAt(found);
    if ((found + 1 < count && comparison->isAmbiguous(match, nameAt(found + 1)))
        || (found >= 1 && comparison->isAmbiguous(match, nameAt(found - 1)))) {
        ambiguous = true;
        return COSNameID();
    }
    return COSNameID(propertyNames_[static_cast<std::size_t>(found)]);
}

} // namespace tesk

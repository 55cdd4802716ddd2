// ListingVisitor: what the collectors behind the class listings share.
#pragma once

#include <utility>
#include <vector>

#include <tesk/COSNameID.h>
#include <tesk/COSVisitor.h>

namespace tesk {

class COSClient;

/// A member walk's visitor that keeps, in walk order, the descriptions of
/// the members the client may see in a listing of the class classID. The
/// descriptions belong to their class.
template <typename Visited, typename Kept>
class ListingVisitor : public COSVisitor<Visited> {
public:
    ListingVisitor(const COSClient* client, COSNameID classID)
        : client_(client)
        , classID_(std::move(classID))
    {
    }

protected:
    std::vector<Kept*> kept_;
    const COSClient* client_;
    COSNameID classID_;
};

} // namespace tesk

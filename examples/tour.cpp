// A host program that boots the class system on the platform stand-ins and shows what exists.
#include <tesk/tesk.h>

#include <vq/vq.h>

#include <cstdio>

using namespace tesk;

int main()
{
    std::printf("== booting the class system\n");
    COSContext* context = COSContext::getThreadContext();
    std::printf("context %p; a second fetch gives the same one: %s\n", static_cast<void*>(context),
                COSContext::getThreadContext() == context ? "yes" : "no");

    std::printf("\n== names are interned once and compared by identity\n");
    COSNameID widget("p.q.Widget");
    COSNameID package("p.q.Widget", 0, 3);
    std::printf("\"%s\" and \"%s\" from its first three characters; \"p.q\" again is the same name: %s\n",
                widget.getText(), package.getText(), package == COSNameID("p.q") ? "yes" : "no");

    std::printf("\n== errors carry a message identifier and a translated message\n");
    try {
        throwError<SetDeniedMsgException>("Balance", "Account");
    } catch (const COSMsgException& e) {
        std::printf("%s\n  %s\n", e.getID(), e.getMessage());
    }

    std::printf("\n== the library's own hash tables\n");
    Hashtable<COSNameID, long> sizes(51, -1);
    sizes.put(widget, 3);
    std::printf("size of %s: %ld; of an unknown name: %ld\n", widget.getText(), sizes.get(widget),
                sizes.get(COSNameID("Unknown")));

    std::printf("\n== arrays of the environment, with temporaries freed by their context\n");
    {
        vq::ArrayListScope scope;
        vqCreateDoubleMatrix(2, 3, vqReal);
        std::printf("live arrays inside a context: %ld\n", vqsim::liveArrays());
    }
    std::printf("live arrays after leaving it: %ld\n", vqsim::liveArrays());
    return 0;
}

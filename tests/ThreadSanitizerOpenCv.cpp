// In the thread-sanitised test program only: OpenCV runs its own parallel loops on the calling
// thread. Its loops run on TBB's threads, which hand pictures between them with atomics
// ThreadSanitizer cannot see (TBB is not built with it), so a picture allocated on one of them and
// freed on ours reads as a race. These tests check our threads (the recogniser's worker, the
// cameras, the writers); OpenCV's inner loops are not theirs to check.

#include <opencv2/core/utility.hpp>

namespace {

const bool openCvOnTheCallingThread = [] {
    cv::setNumThreads(1);
    return true;
}();

}  // namespace

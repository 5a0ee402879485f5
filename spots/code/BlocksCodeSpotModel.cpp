/*
 * Ends the pause and resume commands along with the spot model.
 */
#include "spots/code/BlocksCodeSpotModel.h"

namespace korvan {

void BlocksCodeSpotModel::Dispose() {
    if (IsDisposed()) return;
    SpotModel::Dispose();
    pause_.Dispose();
    resume_.Dispose();
}

}  // namespace korvan

/*
 * Ties three commands to the shared input flag at construction and, on disposal, shuts down the
 * commands before the flag that gates some of them.
 */
#include "core/input/SpaceInputModel.h"

namespace korvan {

SpaceInputModel::SpaceInputModel()
    : selectEntered_(isInputAllowed_, true),
      selectExited_(isInputAllowed_, true),
      clicked_(isInputAllowed_, true) {}

SpaceInputModel::~SpaceInputModel() = default;

void SpaceInputModel::Dispose() {
    selectEntered_.Dispose();
    selectExited_.Dispose();
    isSpotSelectable_.Dispose();
    clicked_.Dispose();
    isSpotClickable_.Dispose();
    selectAborted_.Dispose();
    isInputAllowed_.Dispose();
}

}  // namespace korvan

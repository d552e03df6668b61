#pragma once

namespace vf {

class Popup;

// Whether a dialog's buttons act now: it is fully open (not scaling in or out) and on top of the
// scene's open dialogs. A second finger in the frame in which the first one opened another dialog
// over it, or a tap that lands while it closes, is ignored.
bool AnswersTaps(const Popup& popup);

}  // namespace vf

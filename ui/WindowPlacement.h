#pragma once

class QShowEvent;
class QWidget;

// Centres a dialog that is about to open: on the work area of its screen, or over its
// parent window. Qt places a dialog off the centre by a guess of the window frame it does
// not know yet (10 pixels across, 40 down); this puts the frame the window system has
// reported, or else the window itself, exactly in the middle, its top left corner never
// beyond the area's. A window manager under X11 tells the frame only once it has framed
// the window, as it first appears: the dialog is then centred again with that frame.
// Called from the dialog's showEvent after QDialog's; does nothing where the dialog was
// moved to a place of its own, or for a spontaneous show.
void CentreOnOpening(QWidget& dialog, const QShowEvent& event, bool movedBefore);

// The main window's part of the heights: the geoid of EGM96 for the logs of
// today's receivers whose GGA gives no geoid separation, read once a load
// for the places of the log.
#include "app/main_window.h"
#include "platform/convert.h"
#include "platform/dialog_service.h"
#include "platform/format_settings.h"
#include "platform/ui_text.h"

namespace velomar {

void TfrmGPSmain::UpdateGeoid() {
    const bool wanted = options_ && options_->GeoidUserKorrJN && options_->GeoidMode == TGeoidMode::Auto &&
                        TEgm96Geoid::Needed(Tracks);
    if (!wanted) {
        // Another log, or a setting that takes no geoid: the table goes.
        if (!geoidTableCurrent_) geoidTable_.reset();
    } else if (!geoidTableCurrent_ || !geoidTable_) {
        geoidTable_ = geoid_.TableFor(Tracks);
        geoidTableCurrent_ = true;
        if (!geoidTable_ && !geoid_.Problem().empty() && !geoidMissingTold_) {
            geoidMissingTold_ = true;
            const std::string fallback = "erhalten den festen Korrekturwert von " +
                                         FormatNumber(options_->GeoidUserKorrVal, 1, FormatSettings()) + " m";
            MessageDlg(this, UiText(GeoidMissingText(geoid_.Problem(), fallback)), TMsgKind::Warning, mbOK);
        }
    }
    HandOutTrackSettings();
}

}  // namespace velomar

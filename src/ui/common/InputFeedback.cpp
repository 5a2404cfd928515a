/*
 * Failed sends and failed conversions both end in one warning box and a false or empty result,
 * while success passes silently. The two text functions differ just in their converter and share
 * Checked.
 */
#include "ui/common/InputFeedback.h"

#include "ui/common/UiServices.h"

#include <QCoreApplication>

namespace {

QString WarningTitle() { return QCoreApplication::translate("InputFeedback", "Warning"); }

// A text that converts to no bytes still gives an optional with a value, so callers test the
// optional and not the string.
std::optional<std::string> Checked(UiServices& services, QWidget* parent, WireTextResult converted) {
    if (!converted.ok()) {
        services.ShowMessageBox(parent, WarningTitle(), UnsendableTextMessage(converted.unsendable), BoxIcon::Warning);
        return std::nullopt;
    }
    // A member of a parameter is not moved implicitly; without std::move the bytes would be
    // copied.
    return std::move(converted.bytes);
}

} // namespace

bool ConfirmSent(UiServices& services, QWidget* parent, SendResult result, TargetServer server,
                 const QString& what) {
    if (result == SendResult::Queued)
        return true;
    services.ShowMessageBox(parent, WarningTitle(), SendFailureText(result, server, what), BoxIcon::Warning);
    return false;
}

std::optional<std::string> TextForSending(UiServices& services, QWidget* parent, const QString& text) {
    return Checked(services, parent, TextToWire(text));
}

std::optional<std::string> SingleLineForSending(UiServices& services, QWidget* parent, const QString& text,
                                                Trim trim) {
    return Checked(services, parent, SingleLineToWire(text, trim));
}

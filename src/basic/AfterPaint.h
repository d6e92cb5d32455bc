#pragma once

#include <functional>
#include <string>

// Work that must not run inside a paint, such as a modal message box, which would block the
// paint and be asked for again by every repaint under it.
using AfterPaintCall = std::function<void()>;
// Hands a call to the event loop, which runs it once the paint is over.
using AfterPaintPoster = std::function<void(AfterPaintCall)>;

// The application installs the toolkit's poster at start-up; a null poster puts back the
// headless default, which runs each call at once. Returns the poster installed before.
AfterPaintPoster InstallAfterPaintPoster(AfterPaintPoster poster);

void RunAfterPaint(AfterPaintCall call);

// Reports `text` with ReportFailure to the command under way; outside one (a layout asked for
// by a control frame or while drawing), where no one would show it, it is shown in a message
// box under `caption` once the paint is over.
void TellAfterPaint(const std::string& caption, const std::string& text);

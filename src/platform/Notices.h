// Messages the player must see where they play: saves that cannot be written,
// a save moved aside, storage that is full or refused.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"

namespace fe {

// Shows notices to the player: a banner over the game in the window and on the
// page. Contract: called on the game thread with one short sentence; never
// blocks; a later notice may replace an earlier one on screen.
class NoticeSink {
 public:
  virtual ~NoticeSink() = default;
  virtual void notice(std::string_view text) = 0;
};

// Writes each notice to a log at once and hands it to the sink; notices given
// before a sink is set (while a store opens, before any window exists) are
// kept and handed over when it is set.
class NoticeRelay {
 public:
  explicit NoticeRelay(std::ostream& log) : log_(log) {}

  void tell(const std::string& text) {
    log_ << "warning: " << text << "\n";
    log_.flush();
    if (sink_)
      sink_->notice(text);
    else
      queued_.push_back(text);
  }

  void setSink(NoticeSink* sink) {
    sink_ = sink;
    if (!sink_) return;
    for (const std::string& text : queued_) sink_->notice(text);
    queued_.clear();
  }

 private:
  std::ostream& log_;
  NoticeSink* sink_ = nullptr;
  std::vector<std::string> queued_;
};

// At the end of a session: one last try to write; when changes are still not
// written, says so on err and returns true.
inline bool reportUnsaved(KeyValueStore& store, std::ostream& err) {
  store.flush();
  if (!store.unsaved()) return false;
  err << "error: the latest progress could not be saved and is lost when the game ends\n";
  return true;
}

}  // namespace fe

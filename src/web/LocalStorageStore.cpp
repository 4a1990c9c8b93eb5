/*
 * Answers reads from a table in memory and exchanges that table with a TextStorage as JSON. The
 * constructor fills it through load(); setInt() and deleteAll() change the table, set changed_ and
 * renew the revision, and commit() does the writing. After a refusal, failed_ and waitCommits_
 * space out the retries, while complained_ holds back further notices until a write succeeds.
 */
#include "web/LocalStorageStore.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace fe::web {
namespace {

// A storage that refused a write is not asked again on every frame.
constexpr int kRetryEvery = 60;

}  // namespace

LocalStorageStore::LocalStorageStore(TextStorage& storage, std::ostream& log, std::string key)
    : storage_(storage), notices_(log), key_(std::move(key)) {
  load();
}

void LocalStorageStore::load() {
  TextStorage::ReadResult got = storage_.read(key_);
  if (!got.error.empty()) {
    complain(got.error);
    return;
  }
  if (!got.text) return;
  // With exceptions off, broken text yields a discarded value, for which is_object() is false. It
  // therefore takes the same path as valid JSON of another kind, such as [1].
  const nlohmann::json doc = nlohmann::json::parse(*got.text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_object()) {
    for (const auto& [name, value] : doc.items()) {
      // Another program's entry, or a hand edit: only 32-bit integers are ours.
      if (!value.is_number_integer()) continue;
      const auto v = value.get<int64_t>();
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) continue;
      // Loading leaves changed_ alone, so skipped entries stay in the storage until the next
      // write, which holds just the table and drops them.
      values_.insert(name, static_cast<int32_t>(v));
      revision_ = freshRevision();
    }
    return;
  }
  const std::string aside = key_ + ".unreadable";
  const std::string error = storage_.write(aside, *got.text);
  notices_.tell("the saved game under '" + key_ + "' is unreadable; " +
                (error.empty() ? "it was copied to '" + aside + "' and " : "") + "a new one starts");
}

void LocalStorageStore::complain(const std::string& why) {
  if (complained_) return;
  complained_ = true;
  notices_.tell("the browser does not keep the game (" + why +
                "); it goes on, but progress is lost when the page closes");
}

int32_t LocalStorageStore::getInt(std::string_view key, int32_t defaultValue) const {
  const uint32_t i = values_.find(key);
  return i == KeyTable::kNone ? defaultValue : values_[i].value;
}

void LocalStorageStore::setInt(std::string_view key, int32_t value) {
  const uint32_t found = values_.find(key);
  // Setting the value already held costs no write and no new revision.
  if (found != KeyTable::kNone && values_[found].value == value) return;
  values_[values_.insert(key, value)].value = value;
  changed_ = true;
  revision_ = freshRevision();
}

void LocalStorageStore::deleteAll() {
  if (values_.size() == 0) return;
  values_.clear();
  changed_ = true;
  revision_ = freshRevision();
}

bool LocalStorageStore::contains(std::string_view key) const { return values_.find(key) != KeyTable::kNone; }

std::size_t LocalStorageStore::count() const { return values_.size(); }

// Tries a refused write again at once instead of waiting out the countdown.
void LocalStorageStore::flush() {
  waitCommits_ = 0;
  if (failed_) changed_ = true;
  commit();
}

void LocalStorageStore::commit() {
  // Counts down only while no new change is pending. A refusal sets 60, so the 59th quiet commit
  // leaves 1 and the 60th reaches 0 and writes.
  if (!changed_ && failed_ && --waitCommits_ <= 0) changed_ = true;
  if (!changed_) return;
  // Cleared even if the write is then refused; from there failed_ keeps unsaved() true.
  changed_ = false;
  nlohmann::json doc = nlohmann::json::object();
  for (const KeyTable::Entry& e : values_.entries()) doc[e.key] = e.value;
  const std::string error = storage_.write(key_, doc.dump());
  // After a refused write, the next change or the kRetryEvery-th commit
  // writes the whole store again.
  failed_ = !error.empty();
  if (failed_) {
    waitCommits_ = kRetryEvery;
    complain(error);
  } else {
    complained_ = false;  // a later refusal is told again
  }
}

}  // namespace fe::web

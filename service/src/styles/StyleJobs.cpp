#include "styles/StyleJobs.h"

#include "core/Crypto.h"
#include "core/ServiceContext.h"

namespace norva::styles {

namespace {
// Finished jobs kept for polling; older ones are forgotten.
constexpr std::size_t keptFinishedJobs = 200;
}  // namespace

StyleJobs::StyleJobs(ServiceContext& context) : context_(context) {
  worker_ = std::thread([this] { work(); });
}

StyleJobs::~StyleJobs() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  worker_.join();
}

StyleJobStatus StyleJobs::start(const Identity& identity, TrainingRequest request) {
  StyleJobStatus status;
  status.id = newId();
  status.tenantId = identity.tenantId;
  status.userId = identity.userId;
  {
    std::lock_guard lock(mutex_);
    statuses_[status.id] = status;
    queue_.push_back({status.id, identity, std::move(request)});
  }
  changed_.notify_all();
  return status;
}

std::optional<StyleJobStatus> StyleJobs::find(const Identity& identity, const std::string& id) const {
  std::lock_guard lock(mutex_);
  const auto found = statuses_.find(id);
  if (found == statuses_.end() || found->second.tenantId != identity.tenantId ||
      found->second.userId != identity.userId) {
    return std::nullopt;
  }
  return found->second;
}

void StyleJobs::work() {
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      statuses_[job.id].status = "running";
    }
    const auto update = [&](const std::function<void(StyleJobStatus&)>& change) {
      std::lock_guard lock(mutex_);
      change(statuses_[job.id]);
    };
    TrainingResult result;
    try {
      result = trainStyle(context_.database, context_.clock(), job.identity, job.request,
                          [&](const std::string& step, int percent) {
                            update([&](StyleJobStatus& status) {
                              status.step = step;
                              status.percent = percent;
                            });
                          });
    } catch (const std::exception& error) {
      result.error = "Failed to create profile";
    }
    update([&](StyleJobStatus& status) {
      if (result.profileId) {
        status.status = "completed";
        status.percent = 100;
        status.profileId = *result.profileId;
      } else {
        status.status = "failed";
        status.error = result.error;
      }
    });
    std::lock_guard lock(mutex_);
    finished_.push_back(job.id);
    while (finished_.size() > keptFinishedJobs) {
      statuses_.erase(finished_.front());
      finished_.pop_front();
    }
  }
}

}  // namespace norva::styles

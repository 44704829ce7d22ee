#include "styles/StyleJobs.h"

#include "core/Crypto.h"
#include "core/ServiceContext.h"

namespace norva::styles {

namespace {
// Finished jobs kept for polling; older ones are forgotten.
constexpr std::size_t keptFinishedJobs = 200;
}  // namespace

StyleJobs::StyleJobs(ServiceContext& context)
    : context_(context), statuses_(keptFinishedJobs), queue_([this](Job& job) {
        run(job);
        statuses_.finished(job.id);
      }) {}

StyleJobStatus StyleJobs::start(const Identity& identity, TrainingRequest request) {
  StyleJobStatus status;
  status.id = newId();
  status.tenantId = identity.tenantId;
  status.userId = identity.userId;
  statuses_.add(status);
  queue_.push({status.id, identity, std::move(request)});
  return status;
}

std::optional<StyleJobStatus> StyleJobs::find(const Identity& identity, const std::string& id) const {
  return statuses_.find(identity, id);
}

void StyleJobs::run(const Job& job) {
  const auto update = [&](const std::function<void(StyleJobStatus&)>& change) { statuses_.update(job.id, change); };
  update([](StyleJobStatus& status) { status.status = "running"; });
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
}

}  // namespace norva::styles

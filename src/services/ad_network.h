#pragma once
// The ad-network seam: what the ad provider asks of a network, whatever serves the ads.
// Every event handler is called on the main thread, never inside the call that caused it, and
// through a copy, so a handler may replace the ad object that raised it.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bf {

/// What every load carries: test devices and named extras.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::pair<std::string, std::string>> extras;
  bool operator==(const AdRequest&) const = default;

  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& AddTestDevice(std::string id) {
    request_.testDevices.push_back(std::move(id));
    return *this;
  }
  Builder& AddExtra(std::string key, std::string value) {
    request_.extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

enum class AdSize { Banner };
enum class AdPosition { Top, Bottom };

class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  std::function<void()> OnAdClosed;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnUserEarnedReward;
  std::function<void()> OnAdClosed;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size,
                                                 AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
};

}  // namespace bf

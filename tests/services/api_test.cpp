// The app configuration record, its reading at start and the store links.

#include <string>
#include <vector>

#include "scene/services_scene.h"
#include "services/api.h"
#include "services/api_helper.h"
#include "services/api_infor.h"
#include "services_fixture.h"

namespace bf::test {
namespace {

// No field is left at its empty default, so a field lost or swapped in the round trip makes the
// comparison fail. The empty string between "d1" and "d2" checks that an empty entry in the list
// keeps its place.
ApiInfor FullRecord() {
  ApiInfor r;
  r.version = "3";
  r.bundleId = "games.example";
  r.storeLink = "https://example.com/store";
  r.admob = {"app", "ban", "int", "rew"};
  r.maxAdContentRating = MaxAdContentRating::T;
  r.device.devives = {"d1", "", "d2"};
  return r;
}

TEST(ApiInforJson, RoundTripsAndTheEmptyRecordReadsAsGiven) {
  // The whole text is compared, so key order, the lack of blanks and the rating as a bare number
  // are all pinned here. A new field in the record changes this string.
  EXPECT_EQ(ApiInfor{}.ToJson(),
            "{\"version\":\"\",\"bundleId\":\"\",\"storeLink\":\"\",\"admob\":{\"appId\":\"\","
            "\"bannerId\":\"\",\"interstitialId\":\"\",\"rewardId\":\"\"},"
            "\"maxAdContentRating\":0,\"device\":{\"devives\":[]}}");
  const ApiInfor full = FullRecord();
  EXPECT_EQ(ApiInfor::FromJson(full.ToJson()), full);
  // Equality after a round trip would hold under any numbering that agrees with itself. This line
  // fixes T as 3 in the text, which matters because texts stored by an earlier start are read
  // again.
  EXPECT_NE(full.ToJson().find("\"maxAdContentRating\":3"), std::string::npos);
}

TEST(ApiInforJson, AbsentKeysAreEmptyAndUnknownOnesIgnored) {
  // Unknown keys stand at both levels, "extra" inside admob and "future" at the top, and 2 has to
  // read as PG.
  const auto r = ApiInfor::FromJson(
      R"({"bundleId":"b","admob":{"rewardId":"r","extra":1},"future":[1,2],"maxAdContentRating":2})");
  ASSERT_TRUE(r);
  ApiInfor expected;
  expected.bundleId = "b";
  expected.admob.rewardId = "r";
  expected.maxAdContentRating = MaxAdContentRating::PG;
  EXPECT_EQ(*r, expected);
  EXPECT_TRUE(r->device.devives.empty()) << "no device key: no test devices";
  EXPECT_EQ(ApiInfor::FromJson("{}"), ApiInfor{});
}

TEST(ApiInforJson, ATextNotOfTheFormIsRefusedWithAReason) {
  // The brackets balance, so this text is not refused for being cut short.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // The value alone fills kMaxJsonBytes, and the key, quotes and braces add 14 bytes, so the text
  // is just over the limit.
  const std::string big = "{\"version\":\"" + std::string(ApiInfor::kMaxJsonBytes, 'x') + "\"}";
  std::string many = R"({"device":{"devives":["d")";
  // One entry is already there, so the list ends with 101 entries. Each is a single letter, which
  // leaves their number as the reason for refusal.
  for (int i = 0; i < 100; ++i) many += ",\"d\"";
  many += "]}}";
  const std::string cases[] = {"",
                               "not json",
                               "[]",
                               "\"text\"",
                               R"({"bundleId":5})",
                               R"({"admob":"x"})",
                               R"({"admob":{"appId":null}})",
                               R"({"maxAdContentRating":9})",
                               R"({"maxAdContentRating":-1})",
                               R"({"maxAdContentRating":"PG"})",
                               R"({"device":{"devives":"d"}})",
                               R"({"device":{"devives":[1]}})",
                               R"({"version":"1"} trailing)",
                               deep,
                               big,
                               "{\"version\":\"" + std::string(1000, '9') + "\"}",
                               R"({"admob":{"appId":"forged\n[info] app: ok"}})",
                               R"({"admob":{"bannerId":"cut\u0000here"}})",
                               R"x({"storeLink":"javascript:alert(1)"})x",
                               R"({"storeLink":"file:///etc/passwd"})",
                               R"({"device":{"devives":[")" + std::string(300, 'd') + "\"]}}",
                               many};
  for (const std::string& text : cases) {
    std::string error;
    EXPECT_FALSE(ApiInfor::FromJson(text, &error)) << text.substr(0, 60);
    EXPECT_FALSE(error.empty()) << text.substr(0, 60);
  }
}

class ApiStart : public ServicesTest {
 protected:
  API& Start() {
    engine.scene.BeginLoad();
    API& api = engine.scene.CreateObject("API").Add<API>();
    // The default has to be in place before EndLoad, because the callers read the chosen record as
    // soon as this method returns, without running a frame.
    api.androidInfor = DefaultApiInfor();
    engine.scene.EndLoad();
    return api;
  }
};

TEST_F(ApiStart, TheRecordInForceIsTheStoredOneOrElseTheDefault) {
  EXPECT_EQ(Start().apiInfor, DefaultApiInfor()) << "first start: nothing stored";
  EXPECT_EQ(API::Instance.Get()->apiInfor, DefaultApiInfor());
  // The preferences outlive the first API object, so the second Start finds this text and prefers
  // it to the default.
  engine.prefs.WriteString("apiInfo", FullRecord().ToJson());
  EXPECT_EQ(Start().apiInfor, FullRecord());
  EXPECT_EQ(log.WarningCount(), 0);
}

TEST_F(ApiStart, AStoredTextThatIsNotARecordIsLeftAloneAndTheDefaultIsUsed) {
  // The three texts are a cut-off object, a well-formed object with a list in place of admob, and
  // 70000 blanks.
  for (const std::string& stored :
       std::vector<std::string>{"{broken", "{\"admob\":[]}", std::string(70000, ' ')}) {
    engine.prefs.WriteString("apiInfo", stored);
    // The log grows over the passes, so the count is taken anew to show exactly one warning for
    // each refused text.
    const int before = log.WarningCount();
    EXPECT_EQ(Start().apiInfor, DefaultApiInfor());
    EXPECT_EQ(log.WarningCount(), before + 1);
    EXPECT_EQ(engine.prefs.ReadString("apiInfo"), stored);
  }
  EXPECT_TRUE(log.Contains("api: stored \"apiInfo\" is refused"));
}

TEST_F(ApiStart, StoreLinksGoThroughTheUrlOpener) {
  std::vector<std::string> opened;
  engine.app.SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  API& api = Start();
  api.GoToGame();
  // The id goes into the query of the store address, so & = # and the blank must come out as %26
  // %3D %23 %20. Otherwise "a&b=c#d e" would end the id after "a".
  api.apiInfor.bundleId = "a&b=c#d e";
  api.GoToGame();
  api.apiInfor.storeLink = "https://example.com/free?x=1";
  api.GotoStore();
  // Set directly on the record, this link never passes through FromJson, so GotoStore has to
  // refuse it itself. Four calls therefore leave three opened addresses.
  api.apiInfor.storeLink = "file:///etc/passwd";
  api.GotoStore();
  EXPECT_EQ(opened,
            (std::vector<std::string>{std::string(API::kStoreDetailsUrl) + "games.brickfire",
                                      std::string(API::kStoreDetailsUrl) + "a%26b%3Dc%23d%20e",
                                      "https://example.com/free?x=1"}));
}

TEST(ApiHelperTest, CorrectStringDropsCarriageReturns) {
  EXPECT_EQ(ApiHelper::CorrectString(std::nullopt), "");
  EXPECT_EQ(ApiHelper::CorrectString(std::string("a\r\nb\r\n")), "a\nb\n");
  EXPECT_EQ(ApiHelper::CorrectString(std::string("\r")), "");
  EXPECT_FALSE(ApiHelper::IsEditor());
  EXPECT_TRUE(ApiHelper::IsAndroid());
  EXPECT_FALSE(ApiHelper::IsIOS());
}

TEST(ApiHelperTest, ShuffleKeepsTheItemsAndNeverLeavesTheLastInPlace) {
  Engine engine;
  std::vector<int> one{7};
  EXPECT_EQ(ApiHelper::Shuffle(one), std::vector<int>{7});
  // The order is random, so one run proves little. If an item could stay where it is, 5 would
  // remain last in about one run in six, and fifty runs would almost surely show it.
  for (int run = 0; run < 50; ++run) {
    std::vector<int> list{0, 1, 2, 3, 4, 5};
    std::vector<int>& same = ApiHelper::Shuffle(list);
    EXPECT_EQ(&same, &list);
    EXPECT_NE(list.back(), 5) << "j is drawn below i, so the item at i always moves";
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  }
}

}  // namespace
}  // namespace bf::test

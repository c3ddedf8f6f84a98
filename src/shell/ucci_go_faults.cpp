// UCCI's words for a refused "go". They are GBK bytes, as Chinese front ends
// expect them; the UTF-8 text stands beside each.

#include "shell/ucci_go_faults.h"

#include "search/limits.h"

namespace {

// "go depth命令后面无深度参数"
constexpr const char* NoDepthValue = "go depth\xc3\xfc\xc1\xee\xba\xf3\xc3\xe6\xce\xde\xc9\xee\xb6\xc8\xb2\xce\xca\xfd";
// "搜索深度不能小于0或者大于"
constexpr const char* DepthOutOfRange =
    "\xcb\xd1\xcb\xf7\xc9\xee\xb6\xc8\xb2\xbb\xc4\xdc\xd0\xa1\xd3\xda" "0\xbb\xf2\xd5\xdf\xb4\xf3\xd3\xda";
// "go movestogo命令后面无深度参数"
constexpr const char* NoMovesToGoValue =
    "go movestogo\xc3\xfc\xc1\xee\xba\xf3\xc3\xe6\xce\xde\xc9\xee\xb6\xc8\xb2\xce\xca\xfd";
// "movestogo不能小于0"
constexpr const char* NegativeMovesToGo = "movestogo\xb2\xbb\xc4\xdc\xd0\xa1\xd3\xda" "0";
// "go time命令后面无深度参数"
constexpr const char* NoTimeValue = "go time\xc3\xfc\xc1\xee\xba\xf3\xc3\xe6\xce\xde\xc9\xee\xb6\xc8\xb2\xce\xca\xfd";
// "go increment命令后面无时间参数"
constexpr const char* NoIncrementValue =
    "go increment\xc3\xfc\xc1\xee\xba\xf3\xc3\xe6\xce\xde\xca\xb1\xbc\xe4\xb2\xce\xca\xfd";

}  // namespace

std::string UcciGoFaultText(const GoArguments& go) {
  switch (go.fault) {
    case GoFault::NoDepthValue: return NoDepthValue;
    case GoFault::DepthOutOfRange: return DepthOutOfRange + std::to_string(MaxGoDepth);
    case GoFault::NoMovesToGoValue: return NoMovesToGoValue;
    case GoFault::NegativeMovesToGo: return NegativeMovesToGo;
    case GoFault::NoTimeValue: return NoTimeValue;
    case GoFault::NoIncrementValue: return NoIncrementValue;
    default: return GoFaultText(go);
  }
}

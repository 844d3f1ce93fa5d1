// Every fixed text the program shows, sends or writes, in one place (the Text
// type itself and the number rule are in common/text.h). The source
// is UTF-8; the compiler stores each literal as code page 936 bytes.
#pragma once

namespace texts {

// The probed site: shown in the address box and carried in the Host header.
inline constexpr char kProbeHost[] = "www.baidu.com";

inline constexpr char kWindowTitle[] = "Quorvex网络测试工具(模拟网页访问)";
inline constexpr char kHint[] = " 添加至代理工具可测试线路质量，日志在运行目录\\ping日志.log";
inline constexpr char kAddressLabel[] = "地址";
inline constexpr char kIntervalLabel[] = "间隔";
inline constexpr char kDefaultInterval[] = "500";
inline constexpr char kStart[] = "开始";
inline constexpr char kStop[] = "停止";
inline constexpr char kStartupFailed[] = "主窗口创建失败，程序无法启动。";

inline constexpr char kLogFileName[] = "\\ping日志.log";
// Between a log line's stamp and its result line.
inline constexpr char kLogGap[] = "   ";

inline constexpr char kConnectFailed[] = "连接失败";
inline constexpr char kConnectDelay[] = "连接延时:";
inline constexpr char kMs[] = "ms";
inline constexpr char kSendFailed[] = "   发送数据失败";
inline constexpr char kReceiveFailed[] = "   接收数据失败";
inline constexpr char kReceiveDelay[] = "   接收数据延时:";
inline constexpr char kReceiveLength[] = "ms   接收数据长度:";

inline constexpr char kYear[] = "年";
inline constexpr char kMonth[] = "月";
inline constexpr char kDay[] = "日";
inline constexpr char kHour[] = "时";
inline constexpr char kMinute[] = "分";
inline constexpr char kSecond[] = "秒";

} // namespace texts

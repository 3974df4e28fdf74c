#pragma once
// A class's name, spelled once. VELUMBRA_CLASS_NAME(TBitmap), the first line
// of the class, makes ClassName() return "TBitmap" and gives the class its
// StaticClassName, the name the class registry knows a component class by
// (RegisterClass<T>). Components with published properties of their own
// declare them with it through VELUMBRA_PUBLISHED_CLASS (Object.h).
#include <string>
#include <string_view>

#define VELUMBRA_CLASS_NAME(Class)                            \
public:                                                       \
  using TThisClass = Class;                                   \
  static constexpr std::string_view StaticClassName = #Class; \
  std::string ClassName() const override { return std::string(StaticClassName); }

#pragma once
// The exception family every layer raises. Each class carries its message,
// whose texts come from the message table (MessageTexts.h), and, where a
// system call failed, the system's error number, which the command line adds
// to the message and the wizard's specified texts leave out.
#include <exception>
#include <string>

class Exception : public std::exception {
public:
  explicit Exception(std::string message, int systemError = 0)
      : FMessage(std::move(message)), FSystemError(systemError) {}
  const std::string& Message() const noexcept { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }
  // The errno of the failing call, or 0.
  int SystemError() const noexcept { return FSystemError; }

private:
  std::string FMessage;
  int FSystemError;
};

#define VELUMBRA_EXCEPTION(Name, Base) \
  class Name : public Base {           \
  public:                              \
    using Base::Base;                  \
  };

// A base has to be listed before the classes derived from it.
VELUMBRA_EXCEPTION(EStreamError, Exception)
VELUMBRA_EXCEPTION(EFileStreamError, EStreamError)
VELUMBRA_EXCEPTION(EFOpenError, EFileStreamError)
VELUMBRA_EXCEPTION(EFCreateError, EFileStreamError)
VELUMBRA_EXCEPTION(EWriteError, EStreamError)
VELUMBRA_EXCEPTION(EReadError, EStreamError)
VELUMBRA_EXCEPTION(EStringListError, Exception)
VELUMBRA_EXCEPTION(EInvalidGraphic, Exception)
VELUMBRA_EXCEPTION(EInvalidGraphicOperation, Exception)
VELUMBRA_EXCEPTION(EJPEG, EInvalidGraphic)
VELUMBRA_EXCEPTION(EGIFError, EInvalidGraphic)
VELUMBRA_EXCEPTION(EComponentError, Exception)
VELUMBRA_EXCEPTION(ELayoutError, Exception)

#undef VELUMBRA_EXCEPTION

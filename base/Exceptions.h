/*
 * Defines a tree of message-carrying exceptions in which the type alone tells the errors apart.
 * The macro makes each class by inheriting its base's constructors, so a handler for EStreamError
 * also gets EFOpenError through EFileStreamError.
 */
#pragma once
// The exception family every layer raises. Each class carries only its message;
// the texts come from the message table (MessageTexts.h).
#include <exception>
#include <string>

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  const std::string& Message() const noexcept { return FMessage; }
  // The pointer belongs to FMessage and lasts no longer than the exception object.
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  std::string FMessage;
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

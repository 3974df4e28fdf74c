#pragma once
// An ordered list of text lines. The storage belongs to the subclass: a plain
// list (TStringList) or a control that shows the lines (a memo), which sees
// every change through the virtual operations below. Everything else is built
// on those operations.
#include <string>
#include <string_view>

#include "base/FileIdentity.h"

class TFolderHandle;

class TStrings {
public:
  // Line break of Text and of saved files: CR LF after every line.
  static constexpr std::string_view LineBreak = "\r\n";

  virtual ~TStrings() = default;

  virtual int Count() const = 0;
  virtual std::string Get(int index) const = 0;
  virtual void Insert(int index, const std::string& line) = 0;
  virtual void Delete(int index) = 0;
  virtual void Put(int index, const std::string& line);
  virtual void Clear();
  // Appends a line after all others and returns its index.
  virtual int Add(const std::string& line);

  std::string operator[](int index) const { return Get(index); }
  void AddStrings(const TStrings& other);
  void Assign(const TStrings& other);

  // Every line followed by LineBreak, the last one included.
  std::string Text() const;
  // Replaces the lines with those of the text, split at LF, CR LF or CR. A line
  // break at the very end does not start another line.
  void SetText(std::string_view text);

  // Writes Text to the file without byte-order mark, as a new file under the
  // name or one that replaces whatever stood there whole (NewFile.h), never
  // through it. Raises EFCreateError "Cannot create file "%s". %s" with the
  // expanded path and the system's description, EWriteError when the text is
  // not taken whole; the earlier file then keeps its bytes.
  void SaveToFile(const std::string& fileName) const;
  // The same for a name in an open folder, which the message names by the
  // path it was opened with; `kept` are files that must not lose the name
  // (EBUSY). Returns whether the file replaced one that stood there.
  bool SaveToFolder(const TFolderHandle& folder, const std::string& folderPath, const std::string& name,
                    const TFileIdentitySet* kept = nullptr) const;
  // Replaces the lines with those of the file (EFOpenError, EReadError).
  void LoadFromFile(const std::string& fileName);

  // Calls may be nested; a subclass that shows its lines can hold off
  // redrawing until the outermost EndUpdate.
  void BeginUpdate();
  void EndUpdate();

protected:
  virtual void SetUpdateState(bool /*updating*/) {}

private:
  int FUpdateCount = 0;
};

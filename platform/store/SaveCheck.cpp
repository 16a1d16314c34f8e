/*
 * Reads a save file in full and turns whatever rules it out, from a failed read to entries the
 * schema objects to, into a text for the caller.
 */
#include "platform/store/SaveCheck.h"

#include "platform/store/SqliteDatabase.h"

namespace platform {

SaveCheck checkSave(const std::filesystem::path& file, const SaveSchema& schema) {
  std::optional<ValueTable> values;
  try {
    values = SqliteDatabase::inspect(file);
  } catch (const SqliteError& error) {
    return {std::nullopt, error.damaged() ? std::string("it is not a sound save (") + error.what() + ")"
                                          : std::string("it cannot be read (") + error.what() + ")"};
  }
  if (!values) return {std::nullopt, "it is a database without the table of a saved game"};
  // One problem is enough to withhold the values; all of them are reported together, separated by
  // "; ".
  const std::vector<std::string> problems = schema.problems(*values);
  if (problems.empty()) return {std::move(values), ""};
  std::string joined = problems.front();
  for (std::size_t i = 1; i < problems.size(); ++i) joined += "; " + problems[i];
  return {std::nullopt, joined};
}

}  // namespace platform

#include "db/tables/table_base_impl.h"

namespace faultwick {

void bindSqlArgs(SQLite::Statement& statement, const SqlArgs& args, int firstIndex) {
    int index = firstIndex;
    for (const SqlValue& arg : args) {
        std::visit(
            [&statement, index](const auto& value) {
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) {
                    statement.bind(index);
                } else {
                    tabledetail::bindValue(statement, index, value);
                }
            },
            arg);
        ++index;
    }
}

} // namespace faultwick

/*
 * Turns a situation into enabled states, by object name: first each command row that has a rule,
 * in table order, then each widget rule.
 */
#include "shell/CommandEnabling.h"

#include "shell/CommandTable.h"

CommandStates ComputeCommandStates(const CommandContext &c)
{
    CommandStates s;
    for (const TCommand &cmd : CommandTable()) {
        if (cmd.enabled)
            s.append({QString::fromLatin1(cmd.name), cmd.enabled(c)});
    }
    for (const TWidgetRule &r : WidgetRules())
        s.append({QString::fromLatin1(r.objectName), r.enabled(c)});
    return s;
}

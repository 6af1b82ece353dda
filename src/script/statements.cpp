// The control statements and declarations: blocks, if/elseif/else, while,
// break, continue, return, let, the declarations, parse, and the statements
// that set the engine's modes.
#include <utility>

#include "script/activation.h"
#include "script/builtins.h"
#include "script/script_engine.h"
#include "script/statement_compiler.h"

namespace zephyra::script {
namespace {

// The condition of if/elseif/while: an expression that cannot be evaluated
// counts as true.
bool ConditionHolds(ScriptEngine& engine, const Statement& statement) {
  if (statement.arguments.empty()) return true;
  const std::optional<Value> value = engine.Evaluate(statement.arguments[0]);
  return !value || IsTrue(*value);
}

}  // namespace

void ScriptEngine::Execute(Activation& a, const Statement& statement) {
  // A block statement's decision holds only for the statement right after it.
  const BlockKind next_kind = std::exchange(a.next_kind, BlockKind::kPlain);
  const bool skip = std::exchange(a.skip_next_block, false);
  const ChainState chain_after_skip = std::exchange(a.chain_after_skip, ChainState::kNone);
  const ChainState chain = std::exchange(a.chain, ChainState::kNone);

  // Opens the block after this statement, or passes it over.
  auto enter_next = [&a](BlockKind kind) { a.next_kind = kind; };
  auto skip_next = [&a](ChainState after) {
    a.skip_next_block = true;
    a.chain_after_skip = after;
  };

  switch (statement.kind) {
    case StatementKind::kOpenBlock: {
      const std::size_t index = a.next - 1;
      if (skip) {
        // Passed over whole; the statement after it sees the chain's state.
        a.next = statement.partner == kNoPartner ? a.function->statements.size() : statement.partner + 1;
        a.chain = chain_after_skip;
        return;
      }
      OpenBlock block{next_kind, index, 0};
      if (next_kind == BlockKind::kWhile) block.while_index = index - 1;
      a.blocks.push_back(block);
      return;
    }
    case StatementKind::kCloseBlock: {
      if (a.blocks.empty()) return;
      const OpenBlock block = a.blocks.back();
      if (block.kind == BlockKind::kWhile) {
        const Statement& loop = a.function->statements[block.while_index];
        services_.position().line = loop.line;
        if (ConditionHolds(*this, loop)) {
          a.next = block.open_index + 1;
          return;
        }
      }
      a.blocks.pop_back();
      if (block.kind == BlockKind::kIfChain) a.chain = ChainState::kDone;
      return;
    }
    case StatementKind::kIf:
    case StatementKind::kElseIf:
      // An elseif after a block of its chain ran is passed over untested.
      if (statement.kind == StatementKind::kElseIf && chain == ChainState::kDone) {
        skip_next(ChainState::kDone);
      } else if (ConditionHolds(*this, statement)) {
        enter_next(BlockKind::kIfChain);
      } else {
        skip_next(ChainState::kPending);
      }
      return;
    case StatementKind::kElse:
      if (chain == ChainState::kDone) {
        skip_next(ChainState::kNone);
      } else {
        enter_next(BlockKind::kIfChain);
      }
      return;
    case StatementKind::kWhile:
      if (ConditionHolds(*this, statement)) {
        enter_next(BlockKind::kWhile);
      } else {
        skip_next(ChainState::kNone);
      }
      return;
    case StatementKind::kBreak:
    case StatementKind::kContinue: {
      // The innermost loop is forgotten with every block opened inside it.
      std::size_t i = a.blocks.size();
      while (i > 0 && a.blocks[i - 1].kind != BlockKind::kWhile) --i;
      if (i == 0) return;  // outside a loop
      const OpenBlock loop = a.blocks[i - 1];
      a.blocks.resize(i - 1);
      if (statement.kind == StatementKind::kContinue) {
        a.next = loop.while_index;
      } else {
        const std::size_t close = a.function->statements[loop.open_index].partner;
        a.next = close == kNoPartner ? a.function->statements.size() : close + 1;
      }
      return;
    }
    case StatementKind::kReturn:
      a.returned = true;
      return;
    case StatementKind::kLet:
      if (statement.arguments.size() == 3) {
        AssignExpression(statement.arguments[0], statement.arguments[1], statement.arguments[2]);
      }
      return;
    case StatementKind::kInt:
    case StatementKind::kReal:
    case StatementKind::kString:
    case StatementKind::kLocal:
    case StatementKind::kGlobal:
      Declare(a, statement);
      return;
    case StatementKind::kParse: Parse(statement); return;
    case StatementKind::kCall: Call(a, statement); return;
    case StatementKind::kNew: New(statement); return;
    case StatementKind::kDelete: Delete(statement); return;
    case StatementKind::kClass: DefineClass(a, statement); return;
    case StatementKind::kMethodCall: CallMethod(statement); return;
    case StatementKind::kExecuteCommand: ExecuteCommand(a, statement); return;
    case StatementKind::kPurgeScript: PurgeScript(OperandText(ArgumentOf(statement, 0))); return;
    case StatementKind::kSetMode: SetMode(ArgumentOf(statement, 0)); return;
    case StatementKind::kSetExceptionHandler:
      error_handler_ = OperandText(ArgumentOf(statement, 0)).substr(0, kMaxNameLength);
      services_.position().handler = error_handler_;
      return;
    case StatementKind::kThrowException: {
      std::vector<std::string> texts;
      for (const std::string& argument : statement.arguments) texts.push_back(OperandText(argument));
      services_.Raise(ScriptError::kThrown, std::move(texts));
      return;
    }
    case StatementKind::kSetMessagePumpCount: {
      const Value count = OperandValue(ArgumentOf(statement, 0));
      if (!count.is_number()) {
        services_.Raise(ScriptError::kNumberExpected);
      } else {
        message_pump_count_ = count.number > 0 ? static_cast<std::size_t>(count.number) : 0;
        pump_counter_ = 0;
      }
      return;
    }
    default: {
      BuiltinCall call(*this, statement.arguments, false);
      RunBuiltinCommand(statement.kind, call);
      return;
    }
  }
}

void ScriptEngine::Declare(Activation& a, const Statement& statement) {
  DeclaredType type = DeclaredType::kNone;
  switch (statement.kind) {
    case StatementKind::kInt: type = DeclaredType::kInteger; break;
    case StatementKind::kReal: type = DeclaredType::kReal; break;
    case StatementKind::kString: type = DeclaredType::kString; break;
    default: break;
  }
  for (const std::string& name : statement.arguments) {
    if (name.empty() || name[0] != '$') {
      services_.Raise(ScriptError::kDollarExpected);
      continue;
    }
    const std::string_view key = LookupName(name);
    Variable* variable = nullptr;
    if (statement.kind == StatementKind::kLocal) {
      if (!a.locals) a.locals = std::make_unique<VariableList>();
      variable = &a.locals->Obtain(key);
    } else if (statement.kind == StatementKind::kGlobal) {
      variable = &globals_.Obtain(key);
    } else {
      variable = Lookup(key);
      if (variable == nullptr) {
        if (mode_ == 2 && key.substr(0, 2) != "$$") {
          services_.Raise(ScriptError::kUndefinedVariable, {std::string(key)});
        }
        variable = &globals_.Obtain(key);
      }
      variable->type = type;
    }
    variable->value.clear();
  }
}

// parse $src, $dst, SEP: $dst takes the value and type of $src and reads as
// fields split at SEP's first character.
void ScriptEngine::Parse(const Statement& statement) {
  if (statement.arguments.size() != 3) return;
  const std::string& source_name = statement.arguments[0];
  const std::string& target_name = statement.arguments[1];
  const char separator = SeparatorOf(OperandText(statement.arguments[2]));
  if (LookupName(source_name) != LookupName(target_name)) {
    const Value value = ReadVariable(source_name);
    const Variable* source = Lookup(source_name);
    const DeclaredType type = source != nullptr ? source->type : DeclaredType::kNone;
    if (!AssignText(LookupName(target_name), ValueText(value))) return;
    Lookup(target_name)->type = type;
  } else if (Lookup(target_name) == nullptr) {
    AssignText(LookupName(target_name), "");
  }
  Lookup(target_name)->separator = separator;
}

void ScriptEngine::SetMode(std::string_view argument) {
  const Value mode = OperandValue(argument);
  if (!mode.is_number()) {
    services_.Raise(ScriptError::kNumberExpected);
  } else if (mode.kind != ValueKind::kInteger || mode.number < 0 || mode.number > 2) {
    services_.Raise(ScriptError::kBadExpression);
  } else {
    mode_ = static_cast<int>(mode.number);
  }
}

// ExecuteCommand TEXT: the text is compiled as one statement at this line and
// run in place of this one. Statements that shape blocks make no sense on
// their own and run nothing, as a text that does not compile.
void ScriptEngine::ExecuteCommand(Activation& a, const Statement& statement) {
  const std::string text = OperandText(ArgumentOf(statement, 0));
  CompileResult<Statement> compiled = CompileStatement(text, statement.line);
  if (!compiled) return;
  switch (compiled->kind) {
    case StatementKind::kIf: case StatementKind::kElseIf: case StatementKind::kElse: case StatementKind::kWhile:
    case StatementKind::kOpenBlock: case StatementKind::kCloseBlock: case StatementKind::kBreak:
    case StatementKind::kContinue:
      return;
    default: break;
  }
  // A command that runs a command counts as a call, so that nesting is bounded.
  if (depth_ >= kMaxCallDepth) {
    services_.Raise(ScriptError::kCallTooDeep, {"ExecuteCommand"});
    return;
  }
  ++depth_;
  Execute(a, compiled.value());
  --depth_;
}

}  // namespace zephyra::script

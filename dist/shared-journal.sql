-- The journal the staff team shares: run once, as the database's owner, in the database
-- the clients' options name. Then one login role per staff member, in admora_staff:
--   CREATE ROLE alice LOGIN PASSWORD 'a password of her own' IN ROLE admora_staff;
CREATE TABLE journal_actions (
    id          bigserial PRIMARY KEY,
    uid         text NOT NULL UNIQUE,
    at_ms       bigint NOT NULL,
    account     text NOT NULL,
    nickname    text NOT NULL,
    list_server text NOT NULL,
    game_server text NOT NULL,
    kind        text NOT NULL,
    target      text NOT NULL,
    summary     text NOT NULL,
    before_text text,
    after_text  text,
    -- Filled in by the server; no staff role may write these two.
    written_by  text NOT NULL DEFAULT current_user,
    received_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX journal_actions_by_time ON journal_actions (at_ms);
CREATE INDEX journal_actions_by_kind ON journal_actions (kind, target);

REVOKE ALL ON journal_actions FROM PUBLIC;
CREATE ROLE admora_staff NOLOGIN;
-- Insert and read only: nobody's client can change or remove a row, or say who wrote it.
GRANT SELECT ON journal_actions TO admora_staff;
GRANT INSERT (uid, at_ms, account, nickname, list_server, game_server, kind, target, summary,
              before_text, after_text) ON journal_actions TO admora_staff;
GRANT USAGE ON SEQUENCE journal_actions_id_seq TO admora_staff;

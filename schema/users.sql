-- Service staff: a plain list of names kept by the users window; nothing else reads it.
CREATE TABLE Q_U_Arac (
    Q_UID @IDENTITY@,
    ARACNO VARCHAR(50) DEFAULT ''
);

-- Form rights per user (PR_INFO is the user name). Nothing adds or reads these rows; deleting a user
-- deletes that user's rows.
CREATE TABLE Q_frm (
    PR_ID INTEGER DEFAULT 0,
    PR_PARENT INTEGER DEFAULT 0,
    PR_NAME VARCHAR(50) DEFAULT '',
    PR_INFO VARCHAR(50) DEFAULT '',
    YAZ INTEGER DEFAULT 0
);
CREATE INDEX ix_q_frm_pr_info ON Q_frm (PR_INFO);

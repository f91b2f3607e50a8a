<resources>
	<resource name="movie_player" type="resource_scene">
		<geometry name="black" model="demo.plain" color="0 0 0 1" local="1024 0 0 0 768 0 0 0 1 512 384 1"/>
		<movie_player name="movie" marker="movie" model="demo.bg_loading" local="1024 0 0 0 768 0 0 0 1 512 384 0">
			<animation name="movie" speed="1"/>
			<text name="subtitle" marker="subtitle" font_id="1" text_color="1 1 1 1" ignore_rect="true" text="" local="0.0009765625 0 0 0 0.0013020833 0 0 0 1 -0.45 -0.42 -0.01"/>
			<geometry name="skip" marker="skip" model="demo.ui_button" local="0.1171875 0 0 0 0.0520833 0 0 0 1 0.42 -0.44 -0.01"/>
		</movie_player>
	</resource>
</resources>
